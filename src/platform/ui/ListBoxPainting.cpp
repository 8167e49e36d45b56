/*
 * Draws list cells and column headings through Qt's styles, after offering each to a hook held by
 * the list. With no hook set, both classes fall back on the base class. A cell hook paints the
 * background first, and the pen it leaves behind then colours the normally drawn text. A heading
 * hook paints over the section's background and, by returning false, asks for the ordinary label
 * and sort arrow in its pen.
 */
#include "platform/ui/ListBoxPainting.h"

#include "platform/ui/ListBox.h"

#include <QPainter>

namespace {

// The colours a style draws an item in: the window's active or inactive
// ones, or the disabled ones.
QPalette::ColorGroup ColorGroupOf(const QStyleOption& option)
{
    // Disabled is tested first, so a disabled item in the active window still gets the disabled
    // colours.
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

} // namespace

ListBoxCellDelegate::ListBoxCellDelegate(ListBox& list) : QStyledItemDelegate(&list), list_(list) {}

void ListBoxCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!list_.PaintCellBackground) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(ColorGroupOf(option), QPalette::Text));
    const bool ownBackground = list_.PaintCellBackground(*painter, index.row(), index.column(), option.rect);
    // The pen has to be read before restore(), which drops whatever the hook set on the painter.
    const QColor textColor = painter->pen().color();
    painter->restore();

    QStyleOptionViewItem text(option);
    // With the selected state left on, the style would paint its highlight over the background the
    // hook just drew.
    if (ownBackground)
        text.state &= ~QStyle::State_Selected;
    // A cell still drawn as selected keeps the highlight's text colour; the hook's pen applies to
    // the others.
    if (!(text.state & QStyle::State_Selected))
        text.palette.setColor(QPalette::Text, textColor);
    QStyledItemDelegate::paint(painter, text, index);
}

ListBoxHeader::ListBoxHeader(ListBox& list) : QHeaderView(Qt::Horizontal, &list), list_(list) {}

int ListBoxHeader::HeadingWidth(int column) const
{
    QStyleOptionHeader section;
    initStyleOption(&section);
    initStyleOptionForIndex(&section, column);
    // Styles add room for the arrow when the option carries one, so it is set here even for an
    // unsorted column.
    section.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &section, QSize(), this).width();
}

void ListBoxHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!list_.PaintHeaderContent || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader section;
    initStyleOption(&section);
    initStyleOptionForIndex(&section, logicalIndex);
    section.rect = rect;

    painter->save();
    painter->setClipRect(rect);
    style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
    painter->setPen(section.palette.color(QPalette::ButtonText));
    if (!list_.PaintHeaderContent(*painter, logicalIndex, rect))
        PaintLabel(*painter, section);
    painter->restore();
}

// The heading's text and sort indicator, drawn with whatever the hook left
// set on the painter.
void ListBoxHeader::PaintLabel(QPainter& painter, const QStyleOptionHeader& section) const
{
    // The copy takes the label's and then the arrow's rectangle, while both are computed from the
    // untouched section.
    QStyleOptionHeader part(section);
    // Styles draw the heading in the button text colour and the indicator in
    // one of the others.
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        part.palette.setColor(role, painter.pen().color());
    part.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this);
    if (part.rect.isValid())
        style()->drawControl(QStyle::CE_HeaderLabel, &part, &painter, this);
    if (section.sortIndicator != QStyleOptionHeader::None) {
        part.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &section, this);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &part, &painter, this);
    }
}
