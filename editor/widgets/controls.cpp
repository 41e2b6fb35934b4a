/*
 * Sets up the look and focus of the form's small controls; the link label also rebuilds its text
 * whenever the palette changes.
 */
#include "widgets/controls.h"

#include <QEvent>

TToolButton::TToolButton(QWidget* parent, int tag, const QString& caption) : QToolButton(parent), tag_(tag)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kIconSize, kIconSize));
    setAutoRaise(true);
    // Tab reaches the button, but a click on it does not take the focus from another control.
    setFocusPolicy(Qt::TabFocus);
}

TSpeedButton::TSpeedButton(QWidget* parent, int tag, const QString& caption) : QToolButton(parent), tag_(tag)
{
    setText(caption);
    setCheckable(true);
    setAutoRaise(true);
}

TLinkLabel::TLinkLabel(QWidget* parent, const QString& caption) : QLabel(parent), caption_(caption)
{
    setTextFormat(Qt::RichText);
    ShowCaption();
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Must follow the interaction flags, because setting them with keyboard access changes the
    // focus policy to StrongFocus.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Mouse and keyboard both arrive here, so both go through Click().
    connect(this, &QLabel::linkActivated, this, [this] { Click(); });
}

void TLinkLabel::ShowCaption()
{
    // The colour is written into the HTML, so a new palette shows only after this runs again.
    // Escaping lets a caption with '&' or '<' appear as typed.
    setText(QString("<a href=\"#\" style=\"color: %1; text-decoration: underline;\">%2</a>")
                .arg(palette().color(QPalette::Link).name(), caption_.toHtmlEscaped()));
}

void TLinkLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        ShowCaption();
    QLabel::changeEvent(event);
}

void TLinkLabel::Click()
{
    // A label with no handler set ignores the click; calling an empty std::function would throw.
    if (OnClick)
        OnClick();
}

TToolBar::TToolBar(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}
