#pragma once

#include "skin_strip.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <functional>

// The slot toolbar's rows: it wraps after "E-Mail" and "Test".
constexpr int kSlotsPerRow = 6;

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

// A caption shown as a link: in the palette's link colour (blue on a light desktop, a light blue
// that can be read on a dark one), underlined, with the hand cursor. Qt's own link handling lets
// the keyboard reach and press it too.
class TLinkLabel : public QLabel {
public:
    TLinkLabel(QWidget* parent, const QString& caption);
    std::function<void()> OnClick;
    // As a click on the link does.
    void Click();

protected:
    // The label holds one link, so Tab goes on to the next control at once.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    // A new palette brings its own link colour.
    void changeEvent(QEvent* event) override;

private:
    void ShowCaption();
    QString caption_;
};

// The slot toolbar: buttons in rows, with a lowered inner edge.
class TToolBar : public QFrame {
public:
    explicit TToolBar(QWidget* parent);
};

// The form's controls that its menus, keyboard and drop target work with. The form hands them
// over, so that none of those needs the form itself.
struct TFormControls {
    std::array<TToolButton*, kSlotCount> slotButtons {};
    TSpeedButton* addMode = nullptr;
    TSpeedButton* saveMode = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* load = nullptr;
    QPushButton* save = nullptr;
    QPushButton* exit = nullptr;
    TLinkLabel* homePage = nullptr;

    bool AddMode() const { return addMode->isChecked(); }
};
