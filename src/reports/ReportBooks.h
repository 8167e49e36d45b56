#pragma once

#include "reports/Report.h"

// The printed list of all books: a landscape table of eleven columns, one
// line per book, with the date in the page header and the page number in the
// footer. Measured in inches.
class ReportBooks : public Report
{
public:
    ReportBooks();

    ReportSection* Body = nullptr;

    // Page header.
    ReportLabel* lblTomekeep = nullptr;
    ReportLabel* lblDate = nullptr;
    ReportDateLabel* dteDate = nullptr;
    ReportLabel* lblBookName = nullptr;
    ReportLabel* lblAuthor = nullptr;
    ReportLabel* lblSeries = nullptr;
    ReportLabel* lblSeriesNumber = nullptr;
    ReportLabel* lblPublisher = nullptr;
    ReportLabel* lblISBN = nullptr;
    ReportLabel* lblFormat = nullptr;
    ReportLabel* lblPagesHours = nullptr;
    ReportLabel* lblOnlineLocation = nullptr;
    ReportLabel* lblRoom = nullptr;
    ReportLabel* lblShelfLocation = nullptr;
    ReportLine* linHeaderBottom = nullptr;

    // Body, once per book.
    ReportField* fldBookName = nullptr;
    ReportField* fldAuthor = nullptr;
    ReportField* fldSeries = nullptr;
    ReportField* fldSeriesNumber = nullptr;
    ReportField* fldPublisher = nullptr;
    ReportField* fldISBN = nullptr;
    ReportField* fldFormat = nullptr;
    ReportField* fldPagesHours = nullptr;
    ReportField* fldOnlineLocation = nullptr;
    ReportField* fldRoom = nullptr;
    ReportField* fldShelfLocation = nullptr;
    ReportLine* linRecord = nullptr;

    // Page footer.
    ReportLabel* lblPage = nullptr;
    ReportPageNumberLabel* pgnPage = nullptr;

private:
    void BuildPageHeader();
    void BuildBody();
    void BuildPageFooter();
};
