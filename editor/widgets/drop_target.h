#pragma once

#include "widgets/controls.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QMimeData;

// Where a dropped file goes: the roads a click would take, which the form and the commands own.
struct TDropRoads {
    std::function<void(int slot, const std::string& file)> importIcon;  // the Add-mode slot click
    // the artwork rule, several files through the import plan
    std::function<void(int slot, const std::vector<std::string>& files)> importArtwork;
    std::function<void(const std::string& file)> loadSkin;  // Load
    std::function<void(const std::string& file)> openSource;  // Open Source
};

// Drops on the window. One .bmp file dropped on a slot button enabled in Add mode imports it
// there; artwork of another kind dropped there takes the artwork rule; a .bmp dropped anywhere
// else off the slot buttons loads as a skin, and a .png opens as a skin source. Several pictures
// take the artwork rule through the import plan: from the slot they are dropped on, or from the
// first empty slot. Every other drop is refused, and a tooltip at the pointer says why.
class TDropTarget final : public QObject {
public:
    TDropTarget(QWidget& window, const TFormControls& controls, TDropRoads roads);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TAction { Refuse, Import, ImportArtwork, Load, OpenSource };
    struct TTarget {
        TAction action = TAction::Refuse;
        int slot = 0;
        std::vector<std::string> fileNames;
        QString refusal;  // why, for a drop refused
    };
    void Refuse(const QString& why, QPoint position) const;
    TTarget TargetAt(const QMimeData* mime, QPoint position) const;
    // The road the drop takes.
    void Take(const TTarget& target) const;

    QWidget& window_;
    TFormControls controls_;
    TDropRoads roads_;
};
