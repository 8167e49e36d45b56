/*
 * Keeps a section's items in the order they were added, works out how far each text may spread,
 * and paints in that same order. FitTextRooms has to run after the last item is added and before
 * painting, since ReportText::Paint reads the rooms it sets.
 */
#include "reports/ReportSection.h"

#include <algorithm>

namespace {
bool ShareALine(const QRectF& a, const QRectF& b)
{
    // Strict on both sides: an item ending at 0.5 and one starting at 0.5 do not share a line.
    return a.top() < b.bottom() && b.top() < a.bottom();
}
} // namespace

void ReportSection::Adopt(std::unique_ptr<ReportItem> item)
{
    if (auto* field = dynamic_cast<ReportField*>(item.get())) {
        // Counts fields alone, so labels and lines between them take no place in a band's values.
        field->ValueIndex = static_cast<int>(fields_.size());
        fields_.push_back(field);
    }
    items_.push_back(std::move(item));
}

void ReportSection::FitTextRooms(double pageWidth)
{
    for (const auto& item : items_) {
        auto* text = dynamic_cast<ReportText*>(item.get());
        if (!text)
            continue;
        const QRectF own = text->Bounds();
        double roomLeft = 0;
        double roomRight = std::max(pageWidth, own.right());
        for (const auto& other : items_) {
            const QRectF bounds = other->Bounds();
            if (other == item || !dynamic_cast<ReportText*>(other.get()) || !ShareALine(own, bounds))
                continue;
            // A text from 2 to 3, with neighbours ending at 1.5 and starting at 3.25, gets the
            // room from 1.5 to 3.25. A neighbour overlapping it sideways limits neither side.
            if (bounds.right() <= own.left())
                roomLeft = std::max(roomLeft, bounds.right());
            else if (bounds.left() >= own.right())
                roomRight = std::min(roomRight, bounds.left());
        }
        text->RoomLeft = roomLeft;
        text->RoomRight = roomRight;
    }
}

void ReportSection::Paint(ReportCanvas& canvas, double top, const BandContext& band) const
{
    for (const auto& item : items_)
        item->Paint(canvas, top, band);
}
