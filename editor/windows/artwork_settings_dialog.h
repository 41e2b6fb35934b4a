#pragma once

#include "artwork_icon.h"

#include <QDialog>

class QPushButton;
class QSpinBox;

// Chooses the matte colour and the alpha threshold that imported artwork is flattened with.
class TArtworkSettingsDialog final : public QDialog {
public:
    TArtworkSettingsDialog(const TArtworkSettings& settings, QWidget* parent = nullptr);

    TArtworkSettings Settings() const { return settings_; }
    // The controls, for the tests.
    QPushButton* MatteButton() const { return matteButton_; }
    QSpinBox* ThresholdBox() const { return thresholdBox_; }
    void SetMatte(TColor matte);

private:
    void ShowMatte();

    TArtworkSettings settings_;
    QPushButton* matteButton_;
    QSpinBox* thresholdBox_;
};
