#pragma once

#include "reports/ReportItem.h"

#include <QString>
#include <memory>
#include <vector>

class ReportCanvas;

// A band of the layout: the page header, the body printed once per row, the
// page footer. It owns its items and paints them at a given height on the page.
class ReportSection
{
public:
    ReportSection(QString name, double height) : Name(std::move(name)), Height(height) {}

    // Adds the item and answers it, so the report can keep it under its name.
    template <typename Item>
    Item* Add(std::unique_ptr<Item> item)
    {
        Item* added = item.get();
        Adopt(std::move(item));
        return added;
    }

    // The fields in the order their values are kept in a band.
    const std::vector<const ReportField*>& Fields() const { return fields_; }

    // Gives each text item the room up to its neighbours on the same line,
    // or up to the page's edges where it has none.
    void FitTextRooms(double pageWidth);

    // Text joins the canvas's pending text, painted at its PaintText.
    void Paint(ReportCanvas& canvas, double top, const BandContext& band) const;

    QString Name;
    double Height;

private:
    void Adopt(std::unique_ptr<ReportItem> item);

    std::vector<std::unique_ptr<ReportItem>> items_;
    std::vector<const ReportField*> fields_;
};
