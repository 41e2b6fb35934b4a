#pragma once

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <functional>

// A slot button: its Tag and ImageIndex are the slot number it stands for.
class TToolButton : public QToolButton {
public:
    TToolButton(QWidget* parent, int tag, const QString& caption);
    int Tag() const { return tag_; }
    int ImageIndex() const { return tag_; }

private:
    int tag_;
};

// A flat button of a group of which exactly one is down.
class TSpeedButton : public QToolButton {
public:
    TSpeedButton(QWidget* parent, int tag, const QString& caption);
    int Tag() const { return tag_; }

private:
    int tag_;
};

// A label that reacts to a click, shown as a link.
class TLinkLabel : public QLabel {
public:
    TLinkLabel(QWidget* parent, const QString& caption);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The slot toolbar: buttons in rows, with a lowered inner edge.
class TToolBar : public QFrame {
public:
    explicit TToolBar(QWidget* parent);
};
