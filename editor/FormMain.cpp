#include "FormMain.h"

#include "app_info.h"
#include "artwork_files.h"
#include "close_guard.h"
#include "doctor_window.h"
#include "error_box.h"
#include "file_names.h"
#include "icon_findings.h"
#include "icon_theme.h"
#include "keyboard.h"
#include "menu_bar.h"
#include "preview_look.h"
#include "skin_strip.h"
#include "slot_icon.h"
#include "slot_menu.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int kClientWidth = 614;
// The form's band of 120 pixels cannot hold three rows of 60-pixel buttons; everything below the
// toolbar moves down by this much so that all 18 slots stay in view.
constexpr int kToolbarGrowth = 72;
constexpr int kClientHeight = 188 + kToolbarGrowth;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 60;
constexpr int kButtonsPerRow = 6;

const char* const kBitmapFilter = "Bitmap Images|*.bmp";
const char* const kSkinFilter = "Tovrin Toolbar Skins|*.bmp";

QFont FormFont(int pointSize)
{
    // Asking for Tahoma by name lets the font system fall back to its nearest match; listing the
    // installed families first would cost the start-up a font scan.
    QFont font("Tahoma");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

}  // namespace

TMainForm::TMainForm(TDialogs& dialogs, QWidget* parent)
    : QWidget(parent), Artwork(ImageList, dialogs), Document(ImageList, [this] { UpdateControls(); }), dialogs_(dialogs)
{
    setWindowTitle(kApplicationTitle);
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(FormFont(8));
    setAutoFillBackground(true);

    Panel = new QWidget(this);
    Panel->setObjectName("Panel");
    Panel->setGeometry(0, 0, kClientWidth, 120 + kToolbarGrowth);
    CreateToolBar();
    CreateGroupBox();

    lbHomePage = new TLinkLabel(this, QString::fromUtf8(kCreditLine));
    lbHomePage->setObjectName("lbHomePage");
    lbHomePage->setAccessibleName("Home page");
    lbHomePage->setAccessibleDescription(QString("Opens ") + kHomePage);
    lbHomePage->adjustSize();
    lbHomePage->move((kClientWidth - lbHomePage->width()) / 2, 170 + kToolbarGrowth);
    lbHomePage->OnClick = [this] { Dispatch([this] { lbHomePageClick(lbHomePage); }); };

    const QColor face = palette().color(QPalette::Window);
    Artwork.Settings.matte = RGB(std::uint8_t(face.red()), std::uint8_t(face.green()), std::uint8_t(face.blue()));

    imageListToken_ = ImageList.Subscribe([this] { ShowSlotIcons(); });
    ShowSlotIcons();

    AddMenuBar();
    Keyboard = new TKeyboard(*this);
    connect(&Document.Stack(), &QUndoStack::cleanChanged, this, [this] { ShowTitle(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate(this);
    // The keyboard's place is visible from the start.
    SlotButtons()[0]->setFocus(Qt::TabFocusReason);
}

void TMainForm::AddMenuBar()
{
    MenuBar = new TMenuBar(*this);
    // The window grows by the menu bar; the form's own layout stays as it is below it.
    const int height = MenuBar->sizeHint().height();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != MenuBar && !child->isWindow())
            child->move(child->pos() + QPoint(0, height));
    MenuBar->setGeometry(0, 0, kClientWidth, height);
    setFixedSize(kClientWidth, kClientHeight + height);
}

void TMainForm::ShowTitle()
{
    setWindowTitle(DocumentWindowTitle(Document.FileName(), kApplicationTitle));
    // Without a file the title has no place for the mark.
    setWindowModified(!Document.FileName().empty() && Document.Modified());
}

TMainForm::~TMainForm()
{
    // The inspector watches the slot list, which goes before the window's children do.
    delete Inspector;
    ImageList.Unsubscribe(imageListToken_);
}

void TMainForm::CreateToolBar()
{
    ToolBar = new TToolBar(Panel);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setFont(FormFont(10));
    ToolBar->setGeometry(0, 0, kClientWidth, 2 + 3 * kButtonHeight + 2);
    // Disabled slot buttons pass the request on, so every slot has the menu.
    ToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ToolBar, &QWidget::customContextMenuRequested, this, &TMainForm::ShowSlotMenu);
    TToolButton** named[] = {&tbNew, &tbOpen, &tbFavorites, &tbProperties, &tbPrint, &tbMail,
                             &tbAdd, &tbExtract, &tbDelete, &tbView, &tbScan, &tbTest,
                             &tbMakeExe, &tbCheckOut, &tbInstall, &tbSplit, &tbHelp, &tbExit};
    for (const TSlot& slot : kSlots) {
        auto* button = new TToolButton(ToolBar, slot.number, QString::fromUtf8(slot.caption.data(), qsizetype(slot.caption.size())));
        button->setObjectName(QString::fromUtf8(slot.button.data(), qsizetype(slot.button.size())));
        button->setToolTip(QString("Slot %1: %2").arg(slot.number).arg(button->text()));
        button->setAccessibleName(button->toolTip());
        // Rows wrap after "E-Mail" and "Test", six buttons a row.
        button->setGeometry(2 + slot.number % kButtonsPerRow * kButtonWidth, 2 + slot.number / kButtonsPerRow * kButtonHeight,
                            kButtonWidth, kButtonHeight);
        Wire(button, &TMainForm::tbNewClick);
        *named[slot.number] = button;
        slotButtons_[std::size_t(slot.number)] = button;
    }
}

void TMainForm::CreateGroupBox()
{
    const int top = 112 + kToolbarGrowth;
    GroupBox = new QGroupBox(this);
    GroupBox->setObjectName("GroupBox");
    GroupBox->setGeometry(8, top, 598, 57);

    sbAdd = new TSpeedButton(GroupBox, 0, "&Add");
    sbAdd->setObjectName("sbAdd");
    sbAdd->setGeometry(18, 17, 40, 25);
    sbSave = new TSpeedButton(GroupBox, 1, "Sa&ve");
    sbSave->setObjectName("sbSave");
    sbSave->setGeometry(60, 17, 40, 25);
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->setExclusive(true);
    modeGroup_->addButton(sbAdd);
    modeGroup_->addButton(sbSave);
    sbAdd->setChecked(true);
    Wire(sbAdd, &TMainForm::sbSaveClick);
    Wire(sbSave, &TMainForm::sbSaveClick);

    auto push = [this](const char* name, const char* caption, int left, THandler handler) {
        auto* button = new QPushButton(caption, GroupBox);
        button->setObjectName(name);
        button->setGeometry(left, 18, 80, 25);
        Wire(button, handler);
        return button;
    };
    // Created in tab order.
    // The ampersands mark the mnemonics (Alt+C, Alt+L, Alt+S, Alt+O); the captions show without them.
    bnClear = push("bnClear", "&Clear", 199, &TMainForm::bnClearClick);
    bnLoad = push("bnLoad", "&Load", 300, &TMainForm::bnLoadClick);
    bnSave = push("bnSave", "&Save", 402, &TMainForm::bnSaveClick);
    bnExit = push("bnExit", "Cl&ose", 504, &TMainForm::bnExitClick);
    sbAdd->setAccessibleDescription("Add mode: clicking a slot imports an icon into it");
    sbSave->setAccessibleDescription("Save mode: clicking a filled slot writes its icon to a file");
    bnClear->setAccessibleDescription("Empties the skin");
    bnLoad->setAccessibleDescription("Loads a skin strip");
    bnSave->setAccessibleDescription("Saves the skin as a strip");
    bnExit->setAccessibleDescription("Closes the program");
}

void TMainForm::Wire(QAbstractButton* button, THandler handler)
{
    connect(button, &QAbstractButton::clicked, this, [this, button, handler] { Dispatch([=, this] { (this->*handler)(button); }); });
}

void TMainForm::Dispatch(const std::function<void()>& command)
{
    try {
        Document.Track(command);
    } catch (const std::exception& error) {
        ShowException(dialogs_, error);
    } catch (...) {
        ShowUnknownException(dialogs_);
    }
    ShowTitle();
}

void TMainForm::ShowSlotIcons()
{
    // An empty slot shows a clear picture rather than none, so that its caption stays where the
    // captions of filled slots are.
    const QIcon empty = BlankSlotIcon(ImageList.Width(), ImageList.Height());
    for (TToolButton* button : slotButtons_) {
        const bool filled = button->ImageIndex() < ImageList.Count();
        button->setIcon(filled ? SlotIcon(ImageList, button->ImageIndex()) : empty);
        button->setAccessibleDescription(filled ? "filled" : "empty");
        // A slot says what the key-colour doctor finds in it.
        QString tip = QString("Slot %1: %2").arg(button->Tag()).arg(QString(button->text()).remove('&'));
        if (filled) {
            const std::string summary = FindingsSummary(InspectIcon(ImageList, button->ImageIndex()));
            if (!summary.empty())
                tip += QString(" \u2014 ") + QString::fromStdString(summary);
        }
        button->setToolTip(tip);
    }
}

void TMainForm::FormCreate(QObject*)
{
    UpdateControls();
}

void TMainForm::UpdateControls()
{
    const int count = ImageList.Count();
    bnClear->setEnabled(count > 0);
    bnSave->setEnabled(bnClear->isEnabled());
    const bool addMode = sbAdd->isChecked();
    for (TToolButton* button : slotButtons_) {
        const int slot = addMode ? button->Tag() - 1 : button->Tag();
        button->setEnabled(slot < count);
    }
    // The keyboard's current slot and the menu items follow the buttons.
    if (Keyboard)
        Keyboard->Update();
    if (MenuBar)
        MenuBar->Update();
}

void TMainForm::tbNewClick(QObject* Sender)
{
    const int slot = static_cast<TToolButton*>(Sender)->Tag();
    if (sbAdd->isChecked()) {
        OpenDialog.Filter = kBitmapFilter;
        OpenDialog.Title = "Select an Image";
        if (dialogs_.execute(OpenDialog))
            ImportIcon(slot);
        return;
    }
    SaveDialog.Filter = kBitmapFilter;
    SaveDialog.Title = "Save Image";
    if (!dialogs_.execute(SaveDialog))
        return;
    const TBitmap icon = RenderSlotIcon(ImageList, slot);
    icon.SaveToFile(PathFromUtf8(ChangeFileExtToBmp(SaveDialog.FileName)));
}

void TMainForm::sbSaveClick(QObject*)
{
    UpdateControls();
}

void TMainForm::bnLoadClick(QObject*)
{
    OpenDialog.Filter = kSkinFilter;
    OpenDialog.Title = "Select a Skin";
    if (dialogs_.execute(OpenDialog))
        LoadSkin();
}

void TMainForm::ImportIcon(int slot)
{
    TBitmap picture;
    picture.LoadFromFile(PathFromUtf8(OpenDialog.FileName));
    if (picture.Height() != kIconSize || picture.Width() != kIconSize) {
        dialogs_.messageBox("Image size must be 32 x 32", "Error");
        return;
    }
    if (slot < ImageList.Count())
        ImageList.Delete(slot);
    ImageList.InsertMasked(slot, picture, clFuchsia);
    UpdateControls();
}

void TMainForm::LoadSkin()
{
    // Read before the list is cleared, so that a file that cannot be read leaves the skin as it was.
    TBitmap picture;
    picture.LoadFromFile(PathFromUtf8(OpenDialog.FileName));
    ImageList.Clear();
    ImageList.AddMasked(picture, clFuchsia);
    UpdateControls();
    Document.Saved(OpenDialog.FileName);
}

void TMainForm::bnSaveClick(QObject*)
{
    if (!dialogs_.execute(SaveDialog))
        return;
    TBitmap strip;
    ComposeStrip(&strip, &ImageList, clFuchsia);
    const std::string fileName = ChangeFileExtToBmp(SaveDialog.FileName);
    strip.SaveToFile(PathFromUtf8(fileName));
    Document.Saved(fileName);
}

void TMainForm::bnClearClick(QObject*)
{
    ImageList.Clear();
    UpdateControls();
}

void TMainForm::bnExitClick(QObject*)
{
    close();
}

void TMainForm::lbHomePageClick(QObject*)
{
    dialogs_.openUrl(kHomePage);
}

void TMainForm::ImportArtwork(int slot)
{
    Dispatch([this, slot] {
        if (Artwork.Run(slot))
            UpdateControls();
    });
}

void TMainForm::EditArtworkSettings()
{
    Dispatch([this] { Artwork.EditSettings(); });
}

void TMainForm::ShowAbout()
{
    dialogs_.inform(std::string(kApplicationTitle) + "\nVersion " + kApplicationVersion +
                        "\n\nBuilds toolbar icon skins for the Tovrin archiver.",
                    "About Tovrin Skin Builder");
}

void TMainForm::InspectSlot(int slot)
{
    if (!Inspector)
        Inspector = new TInspector(*this);
    Inspector->ShowSlot(slot);
    Inspector->show();
    Inspector->raise();
}

void TMainForm::DefringeSlot(int slot)
{
    Dispatch([this, slot] {
        if (slot < ImageList.Count() && DefringeIcon(ImageList, slot, Artwork.Settings.matte))
            UpdateControls();
    });
}

void TMainForm::SnapNearKeySlot(int slot)
{
    Dispatch([this, slot] {
        if (slot < ImageList.Count() && SnapNearKeyIcon(ImageList, slot))
            UpdateControls();
    });
}

TPreviewBackground TMainForm::PreviewBackground() const
{
    if (previewBackground_)
        return *previewBackground_;
    const QColor face = palette().color(QPalette::Window);
    return {TPreviewBackground::TKind::Light, RGB(std::uint8_t(face.red()), std::uint8_t(face.green()), std::uint8_t(face.blue()))};
}

void TMainForm::SetPreviewBackground(const TPreviewBackground& background)
{
    if (background.kind == TPreviewBackground::TKind::Light) {
        // Light is the toolbar's own look.
        previewBackground_.reset();
        ToolBar->setPalette(QPalette());
        ToolBar->setAutoFillBackground(false);
    } else {
        previewBackground_ = background;
        ApplyPreviewBackground(ToolBar, background);
    }
    if (Inspector)
        Inspector->SetBackground(PreviewBackground());
    if (MenuBar)
        MenuBar->Update();
}

void TMainForm::ChoosePreviewColour()
{
    TColor color = PreviewBackground().color;
    if (dialogs_.chooseColor(color, "Preview Background"))
        SetPreviewBackground(TPreviewBackground::Solid(color));
}

void TMainForm::NewSkinFromTheme()
{
    std::string theme;
    if (dialogs_.chooseIconTheme(theme, PreviewBackground(), Artwork.Settings))
        LoadThemeSkin(theme);
}

std::vector<int> TMainForm::LoadThemeSkin(const std::string& theme)
{
    std::vector<int> missing;
    Dispatch([&] {
        const TThemeSkin skin = BuildThemeSkin(QString::fromStdString(theme), IconThemeSearchPaths(), Artwork.Settings);
        ImageList.Clear();
        for (const TBitmap& icon : skin.icons)
            ImageList.InsertMasked(ImageList.Count(), icon, clFuchsia);
        UpdateControls();
        missing = skin.missing;
    });
    return missing;
}

void TMainForm::OpenAtStart(const std::string& fileName)
{
    OpenDialog.Filter = kSkinFilter;
    OpenDialog.Title = "Select a Skin";
    OpenDialog.FileName = fileName;
    Dispatch([this] { LoadSkin(); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    const bool mayClose = ConfirmClose(Document, dialogs_, [this] {
        bnSave->click();
        return !Document.Modified();
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // The inspector is the main window's; it goes with it.
    if (Inspector)
        Inspector->close();
    event->accept();
}

void TMainForm::ShowSlotMenu(QPoint position)
{
    auto* button = dynamic_cast<TToolButton*>(ToolBar->childAt(position));
    if (!button)
        return;
    QMenu* menu = CreateSlotMenu(*this, button->Tag());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(ToolBar->mapToGlobal(position));
}

namespace {

// The one local file a drag carries, or nothing.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

bool IsBitmapFileName(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare("bmp", Qt::CaseInsensitive) == 0;
}

// A .bmp file, or artwork of another kind this run reads.
QString DroppedPicture(const QMimeData* data)
{
    const QString fileName = DroppedFile(data);
    return IsArtworkFileName(fileName) ? fileName : QString();
}

}  // namespace

TMainForm::TDropTarget TMainForm::DropTargetAt(const QMimeData* mime, QPoint position) const
{
    TDropTarget target;
    target.fileName = DroppedPicture(mime);
    if (target.fileName.isEmpty())
        return target;
    const bool bitmap = IsBitmapFileName(target.fileName);
    // The slot buttons are the window's only tool buttons, and they have no children of their own.
    if (auto* button = dynamic_cast<TToolButton*>(childAt(position))) {
        // Only where a click would import: a slot the user aims at is never taken for Load.
        if (sbAdd->isChecked() && button->isEnabled()) {
            // A BMP takes the slot click's road; other artwork the matte rule's.
            target.action = bitmap ? TDropAction::Import : TDropAction::ImportArtwork;
            target.slot = button;
        }
        return target;
    }
    // Only a BMP is a skin.
    if (bitmap)
        target.action = TDropAction::Load;
    return target;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Whether a drop is taken depends on the spot; each move decides.
    if (DroppedPicture(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (DropTargetAt(event->mimeData(), event->position().toPoint()).action != TDropAction::Refuse)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const TDropTarget target = DropTargetAt(event->mimeData(), event->position().toPoint());
    if (target.action == TDropAction::Refuse) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (target.action == TDropAction::ImportArtwork) {
        // As if chosen in the artwork dialog, which shows it the next time.
        Artwork.Dialog.FileName = target.fileName.toStdString();
        const int slot = target.slot->Tag();
        const std::vector<std::string> files{Artwork.Dialog.FileName};
        Dispatch([this, slot, files] {
            if (Artwork.ImportFiles(slot, files))
                UpdateControls();
        });
        return;
    }
    // As if the file had been chosen in the open dialog, which shows it the next time.
    OpenDialog.FileName = target.fileName.toStdString();
    if (target.action == TDropAction::Import) {
        OpenDialog.Filter = kBitmapFilter;
        OpenDialog.Title = "Select an Image";
        const int slot = target.slot->Tag();
        Dispatch([this, slot] { ImportIcon(slot); });
    } else {
        OpenDialog.Filter = kSkinFilter;
        OpenDialog.Title = "Select a Skin";
        Dispatch([this] { LoadSkin(); });
    }
}
