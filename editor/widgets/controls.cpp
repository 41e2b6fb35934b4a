#include "widgets/controls.h"

TToolButton::TToolButton(QWidget* parent, int tag, const QString& caption) : QToolButton(parent), tag_(tag)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kIconSize, kIconSize));
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
}

TSpeedButton::TSpeedButton(QWidget* parent, int tag, const QString& caption) : QToolButton(parent), tag_(tag)
{
    setText(caption);
    setCheckable(true);
    setAutoRaise(true);
}

TLinkLabel::TLinkLabel(QWidget* parent, const QString& caption) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setText(QString("<a href=\"#\" style=\"color: #0000ff; text-decoration: underline;\">%1</a>")
                .arg(caption.toHtmlEscaped()));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QLabel::linkActivated, this, [this] { Click(); });
}

void TLinkLabel::Click()
{
    if (OnClick)
        OnClick();
}

TToolBar::TToolBar(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}
