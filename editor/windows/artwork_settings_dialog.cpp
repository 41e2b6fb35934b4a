/*
 * Edits a copy of the artwork settings. The threshold box and the colour picker write to that copy
 * at once, and the caller reads it through Settings(). Cancel does not put the old values back, so
 * the dialog's result tells whether the copy is to be used.
 */
#include "windows/artwork_settings_dialog.h"

#include "seam/qt_conversions.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TArtworkSettingsDialog::TArtworkSettingsDialog(const TArtworkSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setWindowTitle("Artwork Settings");
    auto* explanation =
        new QLabel("Soft edges of imported artwork are blended with the matte colour, the colour the icons "
                   "will be shown on. Pixels less opaque than the threshold become transparent.",
                   this);
    explanation->setWordWrap(true);

    matteButton_ = new QPushButton(this);
    matteButton_->setObjectName("matteButton");
    connect(matteButton_, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(ToQColor(settings_.matte), this, "Matte Colour");
        // A cancelled colour dialog returns an invalid colour, and the matte then stays as it was.
        if (chosen.isValid())
            SetMatte(FromQColor(chosen));
    });
    thresholdBox_ = new QSpinBox(this);
    thresholdBox_->setObjectName("thresholdBox");
    thresholdBox_->setRange(0, 255);
    thresholdBox_->setValue(settings_.threshold);
    // Connected after setValue, so filling the box does not count as an edit.
    connect(thresholdBox_, &QSpinBox::valueChanged, this, [this](int value) { settings_.threshold = value; });

    auto* form = new QFormLayout;
    form->addRow("&Matte colour:", matteButton_);
    form->addRow("Alpha &threshold:", thresholdBox_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The button has neither text nor icon until this call.
    ShowMatte();
}

void TArtworkSettingsDialog::SetMatte(TColor matte)
{
    settings_.matte = matte;
    ShowMatte();
}

void TArtworkSettingsDialog::ShowMatte()
{
    // The button shows the matte twice, as a swatch and as its code: name() gives lower case, so
    // #ff8000 becomes #FF8000.
    const QColor color = ToQColor(settings_.matte);
    QPixmap swatch(24, 14);
    swatch.fill(color);
    matteButton_->setIcon(QIcon(swatch));
    matteButton_->setText(color.name(QColor::HexRgb).toUpper());
}
