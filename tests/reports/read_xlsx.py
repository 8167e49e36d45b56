"""Prints what a test needs to know of an .xlsx file, as JSON, read with openpyxl.

{"sheets": [names], "widths": [width of column A, B, ...],
 "rows": [[{"value": ..., "type": openpyxl data type, "bold": bool, "wrap": bool,
            "borders": [left, right, top, bottom]}, ...], ...]}
"""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter

workbook = openpyxl.load_workbook(sys.argv[1])
sheet = workbook.worksheets[0]


def describe(cell):
    border = cell.border
    return {
        "value": cell.value,
        "type": cell.data_type,
        "bold": bool(cell.font.b),
        "wrap": bool(cell.alignment.wrap_text),
        "borders": [side.style for side in (border.left, border.right, border.top, border.bottom)],
    }


print(json.dumps({
    "sheets": workbook.sheetnames,
    "widths": [sheet.column_dimensions[get_column_letter(column)].width for column in range(1, 22)],
    "rows": [[describe(cell) for cell in row] for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=21)],
}))
