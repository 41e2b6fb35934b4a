/*
 * Lets the user choose an installed icon theme and a toolbar shade, and previews the resulting row
 * of icons. A new choice in the list goes through ShowDarkSibling and ReadTheme, which builds the
 * skin on a worker thread; the watcher's finished handler, back on the window's thread, passes the
 * result to ShowTheme or starts over. ShowTheme keeps the unflattened sources, so ShowRow can draw
 * them again for another toolbar without reading files. readingTheme_ and stale_ describe the
 * latest reading started, and only the stop flag is shared with the worker.
 */
#include "windows/theme_dialog.h"

#include "model/theme_siblings.h"
#include "seam/qt_conversions.h"
#include "skin_source.h"
#include "skin_strip.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtConcurrent/QtConcurrentRun>
#include <QVBoxLayout>

TIconThemeDialog::TIconThemeDialog(const QStringList& searchPaths, const TArtworkSettings& settings, QWidget* parent)
    : QDialog(parent), searchPaths_(searchPaths), settings_(settings)
{
    setWindowTitle("New Skin from Icon Theme");
    Themes = new QListWidget(this);
    Themes->setObjectName("themes");
    // Kept for as long as the dialog lives, because ShowDarkSibling searches the same list at each
    // choice.
    installed_ = InstalledIconThemes(searchPaths);
    for (const TIconThemeInfo& theme : installed_) {
        auto* item = new QListWidgetItem(theme.name, Themes);
        // The list shows the name, while Theme() hands out the id stored here.
        item->setData(Qt::UserRole, theme.id);
    }
    Preview = new QLabel(this);
    Preview->setObjectName("preview");
    Missing = new QLabel(this);
    Missing->setObjectName("missing");
    Missing->setWordWrap(true);
    Reading = new QProgressBar(this);
    Reading->setObjectName("reading");
    // An empty range makes the bar a busy indicator, as the reading reports no progress.
    Reading->setRange(0, 0);
    Reading->setTextVisible(false);
    Reading->hide();
    reading_ = new QFutureWatcher<TThemeRows>(this);
    // Comparing themes is not enough. If the user goes from A to B and back to A during one
    // reading, the theme matches again, but the flag was raised on the way and the result may be
    // cut short, so A is read anew.
    connect(reading_, &QFutureWatcher<TThemeRows>::finished, this, [this] {
        // Only a whole reading of the theme chosen now is shown; another choice reads again.
        if (readingTheme_ == Theme() && !*stale_)
            ShowTheme(reading_->result());
        else
            ReadTheme();
    });
    LightToolbar = new QRadioButton("For a &light toolbar", this);
    LightToolbar->setObjectName("lightToolbar");
    DarkToolbar = new QRadioButton("For a &dark toolbar", this);
    DarkToolbar->setObjectName("darkToolbar");
    (settings_.matte == kDarkToolbarFace ? DarkToolbar : LightToolbar)->setChecked(true);
    // The handler below is not connected yet, so the matte is set by hand. Any matte other than
    // the dark face becomes clBtnFace, which keeps the settings in step with the two buttons.
    settings_.matte = DarkToolbar->isChecked() ? kDarkToolbarFace : clBtnFace;
    // Radio buttons under one parent exclude each other, so choosing the light one also toggles
    // this one, and one connection covers both. The matte must change before ShowRow, which
    // flattens with it.
    connect(DarkToolbar, &QRadioButton::toggled, this, [this](bool dark) {
        settings_.matte = dark ? kDarkToolbarFace : clBtnFace;
        ShowRow();
    });
    DarkArtwork = new QCheckBox(this);
    DarkArtwork->setObjectName("darkArtwork");
    DarkArtwork->setChecked(true);
    DarkArtwork->hide();
    // No new reading is needed: the sibling's sources are read along with the theme whether or not
    // this box is checked.
    connect(DarkArtwork, &QCheckBox::toggled, this, [this] { ShowRow(); });
    auto* toolbars = new QHBoxLayout;
    toolbars->addWidget(LightToolbar);
    toolbars->addWidget(DarkToolbar);
    toolbars->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    // The row is -1 when nothing is chosen. ShowDarkSibling must come before ReadTheme, which
    // copies darkSibling_ into the job; the other way round, the theme would be read with the
    // previous one's sibling.
    connect(Themes, &QListWidget::currentRowChanged, this, [this, buttons](int row) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0);
        ShowDarkSibling();
        ReadTheme();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("The whole skin is replaced by the theme's icons for the 18 slots; Undo gives it back.", this));
    layout->addWidget(Themes);
    layout->addLayout(toolbars);
    layout->addWidget(DarkArtwork);
    layout->addWidget(Preview);
    layout->addWidget(Missing);
    layout->addWidget(Reading);
    layout->addWidget(buttons);
    // Selecting the first row fires currentRowChanged, which enables Ok and starts the first
    // reading, so this has to follow the connections above.
    if (Themes->count() > 0)
        Themes->setCurrentRow(0);
    else
        // Windows installs none, so the user needs to know where one goes: the first folder searched.
        Missing->setText(QString("No icon theme is installed. Put one (a folder holding its index.theme) in %1.")
                             .arg(QDir::toNativeSeparators(searchPaths.isEmpty() ? QDir::homePath() + "/.icons"
                                                                                 : searchPaths.front())));
}

QString TIconThemeDialog::Theme() const
{
    const QListWidgetItem* item = Themes->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The toolbar chosen plays no part here: a sibling is returned for the light toolbar too, and
// ShowRow checks the toolbar itself.
QString TIconThemeDialog::DarkTheme() const
{
    return !darkSibling_.isEmpty() && DarkArtwork->isChecked() ? darkSibling_ : QString();
}

// Only the box's text and visibility change. Its check stays, so a user who turned dark artwork
// off keeps it off for the next theme.
void TIconThemeDialog::ShowDarkSibling()
{
    const std::optional<TIconThemeInfo> sibling = DarkSibling(Theme(), installed_);
    darkSibling_ = sibling ? sibling->id : QString();
    DarkArtwork->setText(sibling ? QString("Dark artwork from \"%1\" for the dark toolbar").arg(sibling->name)
                                 : QString());
    DarkArtwork->setVisible(sibling.has_value());
}

// The flag is null until a first reading starts. The worker holds its own share of it, so it can
// still look at the flag after the window is gone.
TIconThemeDialog::~TIconThemeDialog()
{
    // A reading still on its way stops soon on its own, and holds nothing of the window's: the
    // window closes at once, and its result goes nowhere.
    if (stale_)
        *stale_ = true;
}

bool TIconThemeDialog::IsReading() const
{
    return reading_->isRunning();
}

void TIconThemeDialog::ReadTheme()
{
    // One reading runs at a time. A choice made meanwhile only raises the flag and returns; the
    // finished handler then calls this method again, so of several quick choices just the last is
    // read next.
    if (Theme().isEmpty() || reading_->isRunning()) {
        // The running reading ends soon and then reads the theme chosen now.
        if (stale_)
            *stale_ = true;
        return;
    }
    readingTheme_ = Theme();
    // Each reading gets a fresh flag that starts lowered. It is atomic because the window's thread
    // writes it while the worker reads it.
    stale_ = std::make_shared<std::atomic<bool>>(false);
    Missing->setText("Reading the theme's icons...");
    Reading->show();
    // Everything is captured by copy, since the members may change or be destroyed while the
    // worker runs. It must not touch the widgets either.
    reading_->setFuture(QtConcurrent::run(
        [theme = readingTheme_, sibling = darkSibling_, paths = searchPaths_, settings = settings_, stale = stale_] {
            // A theme that went away since it was listed says so in place of its row.
            TThemeRows rows;
            // An exception that escaped the job would be thrown again by result() on the window's
            // thread, so its text travels back in the result instead.
            try {
                rows.skin = BuildThemeSkin(theme, paths, settings, stale.get());
            } catch (const std::exception& error) {
                rows.skin.unreadable.push_back(error.what());
                return rows;
            }
            // A sibling that cannot be read previews as the light artwork, as the new skin has it.
            try {
                // Only the sources are kept: slots missing or unreadable in the sibling are not
                // reported to the user.
                if (!sibling.isEmpty())
                    rows.darkSources = BuildThemeSkin(sibling, paths, settings, stale.get()).sources;
            } catch (const std::exception&) {
                rows.darkSources.clear();
            }
            return rows;
        }));
}

void TIconThemeDialog::ShowRow()
{
    const bool darkArtwork = DarkToolbar->isChecked() && !DarkTheme().isEmpty();
    const std::vector<TRgbaPicture> sources = darkArtwork
        ? ToolbarArtwork(shownSources_, DarkSourcesWhereTheyDiffer(shownSources_, shownDarkSources_), TToolbar::Dark)
        : shownSources_;
    TImageList row(kIconSize, kIconSize);
    // Each icon goes in at the current count, one past the last, so the row keeps the order of the
    // sources. The matte comes from settings_ and the background from the radio button, so the two
    // must agree or soft edges show a fringe.
    for (const TRgbaPicture& source : sources)
        row.ReplaceMasked(row.Count(), IconFromArtwork(source, settings_), clFuchsia);
    const TPreviewBackground toolbar =
        DarkToolbar->isChecked() ? TPreviewBackground::Dark() : TPreviewBackground::Light();
    Preview->setPixmap(QPixmap::fromImage(ToQImage(RenderPreview(row, toolbar))));
}

void TIconThemeDialog::ShowTheme(const TThemeRows& rows)
{
    const TThemeSkin& skin = rows.skin;
    Reading->hide();
    // Both sets are replaced before ShowRow, which reads them.
    shownSources_ = skin.sources;
    shownDarkSources_ = rows.darkSources;
    ShowRow();
    // A theme that could not be read at all has no row to speak of.
    if (skin.icons.empty()) {
        Missing->setText(QString::fromStdString(skin.unreadable.empty() ? std::string() : skin.unreadable.front()));
        return;
    }
    QString text = skin.missing.empty() ? QString("The theme has an icon for every slot.")
                                        : "No icon in this theme for: " + SlotCaptions(skin.missing) +
            ". The theme's image-missing, or a plain tile, stands in.";
    // These follow the summary, one a line: two unreadable icons give three lines in all.
    for (const std::string& unreadable : skin.unreadable)
        text += "\n" + QString::fromStdString(unreadable);
    Missing->setText(text);
}
