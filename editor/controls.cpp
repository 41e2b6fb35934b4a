/*
 * Sets up the look and focus behaviour of the window's small widgets. The buttons keep Qt's own
 * click handling, while the link label turns a left-button release into a call of OnClick.
 */
#include "controls.h"

#include <QMouseEvent>

TToolButton::TToolButton(QWidget* parent, int tag, const QString& caption) : QToolButton(parent), tag_(tag)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setAutoRaise(true);
    // Tab can focus a slot button, a mouse click can't; TKeyboard later narrows this to one slot
    // at a time.
    setFocusPolicy(Qt::TabFocus);
}

TSpeedButton::TSpeedButton(QWidget* parent, int tag, const QString& caption) : QToolButton(parent), tag_(tag)
{
    setText(caption);
    setCheckable(true);
    setAutoRaise(true);
}

TLinkLabel::TLinkLabel(QWidget* parent, const QString& caption) : QLabel(caption, parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(colours);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the label before release doesn't count. An unset OnClick is skipped,
    // since calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
    QLabel::mouseReleaseEvent(event);
}

TToolBar::TToolBar(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}
