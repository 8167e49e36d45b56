/*
 * Gives a frame its notice look through its palette, setting text and background together so that
 * neither depends on the theme.
 */
#include "windows/NoticeStyle.h"

#include <QFrame>

namespace {

const QColor NoticeColor(255, 248, 214);

} // namespace

void StyleAsNotice(QFrame& notice)
{
    notice.setFrameShape(QFrame::StyledPanel);
    QPalette colors = notice.palette();
    colors.setColor(QPalette::Window, NoticeColor);
    colors.setColor(QPalette::WindowText, Qt::black);
    notice.setPalette(colors);
    // Without this a child widget does not fill itself with its Window colour.
    notice.setAutoFillBackground(true);
}
