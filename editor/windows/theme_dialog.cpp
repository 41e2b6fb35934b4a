#include "windows/theme_dialog.h"

#include "seam/qt_conversions.h"
#include "skin_strip.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TIconThemeDialog::TIconThemeDialog(const QStringList& searchPaths, const TPreviewBackground& background,
                                   const TArtworkSettings& settings, QWidget* parent)
    : QDialog(parent), searchPaths_(searchPaths), background_(background), settings_(settings)
{
    setWindowTitle("New Skin from Icon Theme");
    Themes = new QListWidget(this);
    Themes->setObjectName("themes");
    for (const TIconThemeInfo& theme : InstalledIconThemes(searchPaths)) {
        auto* item = new QListWidgetItem(theme.name, Themes);
        item->setData(Qt::UserRole, theme.id);
    }
    Preview = new QLabel(this);
    Preview->setObjectName("preview");
    Missing = new QLabel(this);
    Missing->setObjectName("missing");
    Missing->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(Themes, &QListWidget::currentRowChanged, this, [this, buttons](int row) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0);
        ShowTheme();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("The whole skin is replaced by the theme's icons for the 18 slots; Undo gives it back.", this));
    layout->addWidget(Themes);
    layout->addWidget(Preview);
    layout->addWidget(Missing);
    layout->addWidget(buttons);
    if (Themes->count() > 0)
        Themes->setCurrentRow(0);
    else
        Missing->setText("No icon theme is installed.");
}

QString TIconThemeDialog::Theme() const
{
    const QListWidgetItem* item = Themes->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TIconThemeDialog::ShowTheme()
{
    if (Theme().isEmpty())
        return;
    const TThemeSkin skin = BuildThemeSkin(Theme(), searchPaths_, settings_);
    TImageList row(kIconSize, kIconSize);
    row.AddMasked(skin.icons, clFuchsia);
    Preview->setPixmap(QPixmap::fromImage(ToQImage(RenderPreview(row, background_))));
    Missing->setText(skin.missing.empty() ? QString("The theme has an icon for every slot.")
                                          : "No icon in this theme for: " + SlotCaptions(skin.missing) +
                                                ". The theme's image-missing, or a plain tile, stands in.");
}
