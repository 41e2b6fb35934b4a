#include "FormMain.h"

#include "app_info.h"
#include "application.h"
#include "errors.h"
#include "model/artwork_files.h"
#include "model/close_guard.h"
#include "model/cut_short_note.h"
#include "model/file_names.h"
#include "model/load_offer.h"
#include "model/off_thread_read.h"
#include "model/overwrite_question.h"
#include "model/slot_click_offers.h"
#include "model/step_names.h"
#include "model/window_saves.h"
#include "seam/error_box.h"
#include "seam/file_error.h"
#include "widgets/drop_target.h"
#include "widgets/keyboard.h"
#include "widgets/menu_bar.h"
#include "widgets/preview_look.h"
#include "widgets/slot_menu.h"
#include "widgets/slot_view.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 614;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 60;
// The form's band of 120 pixels cannot hold three rows of 60-pixel buttons; everything below the
// toolbar moves down by this much so that all 18 slots stay in view.
constexpr int kToolbarGrowth = 2 + 3 * kButtonHeight + 2 - 112;
constexpr int kClientHeight = 188 + kToolbarGrowth;

const char* const kBitmapFilter = "Bitmap Images|*.bmp";

// The slot import's filter, with every picture this run reads as a second choice: the click
// offers the artwork road for them.
std::string IconFilter()
{
    return std::string(kBitmapFilter) + "|All Pictures|" + ArtworkPatterns();
}
const char* const kSkinFilter = "Tovrin Toolbar Skins|*.bmp";
const char* const kSkinSourceAdvice = "A PNG is a skin source: File \xE2\x86\x92 Open Source\xE2\x80\xA6 reads it.";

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
    : QWidget(parent), Commands(ImageList, dialogs), dialogs_(dialogs)
{
    setWindowTitle(kApplicationTitle);
    setWindowIcon(ApplicationIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(FormFont(8));
    setAutoFillBackground(true);

    // The form's client area, fixed in size; the menu bar goes above it.
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(client);

    Panel = new QWidget(client);
    Panel->setObjectName("Panel");
    Panel->setGeometry(0, 0, kClientWidth, 120 + kToolbarGrowth);
    CreateToolBar();
    CreateGroupBox(client);

    lbHomePage = new TLinkLabel(client, QString::fromUtf8(kCreditLine));
    lbHomePage->setObjectName("lbHomePage");
    lbHomePage->setAccessibleName("Home page");
    lbHomePage->setAccessibleDescription(QString("Opens ") + kHomePage);
    lbHomePage->adjustSize();
    lbHomePage->move((kClientWidth - lbHomePage->width()) / 2, 170 + kToolbarGrowth);
    lbHomePage->OnClick = [this] { Commands.Run([this] { lbHomePageClick(lbHomePage); }); };

    WireFeatures();

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate(this);
    // The keyboard's place is visible from the start.
    tbNew->setFocus(Qt::TabFocusReason);
}

TMainForm::~TMainForm()
{
    // The features' views and windows watch the slot list and the commands, which are gone before
    // QWidget would delete its children.
    qDeleteAll(children());
}

void TMainForm::CreateToolBar()
{
    ToolBar = new TToolBar(Panel);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setFont(FormFont(10));
    ToolBar->setGeometry(0, 0, kClientWidth, 2 + 3 * kButtonHeight + 2);
    TToolButton** named[] = {&tbNew,     &tbOpen,     &tbFavorites, &tbProperties, &tbPrint, &tbMail,
                             &tbAdd,     &tbExtract,  &tbDelete,    &tbView,       &tbScan,  &tbTest,
                             &tbMakeExe, &tbCheckOut, &tbInstall,   &tbSplit,      &tbHelp,  &tbExit};
    for (const TSlot& slot : kSlots) {
        auto* button = new TToolButton(ToolBar, slot.number,
                                       QString::fromUtf8(slot.caption.data(), qsizetype(slot.caption.size())));
        button->setObjectName(QString::fromUtf8(slot.button.data(), qsizetype(slot.button.size())));
        button->setAccessibleName(QString("Slot %1: %2").arg(slot.number).arg(button->text()));
        // Rows wrap after "E-Mail" and "Test".
        button->setGeometry(2 + slot.number % kSlotsPerRow * kButtonWidth,
                            2 + slot.number / kSlotsPerRow * kButtonHeight, kButtonWidth, kButtonHeight);
        Wire(button, &TMainForm::tbNewClick, StepName::ImportIcon);
        *named[slot.number] = button;
        slotButtons_[std::size_t(slot.number)] = button;
    }
}

void TMainForm::CreateGroupBox(QWidget* client)
{
    GroupBox = new QGroupBox(client);
    GroupBox->setObjectName("GroupBox");
    GroupBox->setGeometry(8, 112 + kToolbarGrowth, 598, 57);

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

    auto push = [this](const char* name, const char* caption, int left, THandler handler,
                       const char* stepName = nullptr) {
        auto* button = new QPushButton(caption, GroupBox);
        button->setObjectName(name);
        button->setGeometry(left, 18, 80, 25);
        Wire(button, handler, stepName);
        return button;
    };
    // Created in tab order.
    // The ampersands mark the mnemonics (Alt+C, Alt+L, Alt+S, Alt+O); the captions show without them.
    bnClear = push("bnClear", "&Clear", 199, &TMainForm::bnClearClick, StepName::Clear);
    bnLoad = push("bnLoad", "&Load", 300, &TMainForm::bnLoadClick, StepName::Load);
    bnSave = push("bnSave", "&Save", 402, &TMainForm::bnSaveClick);
    bnExit = push("bnExit", "Cl&ose", 504, &TMainForm::bnExitClick);
    sbAdd->setAccessibleDescription("Add mode: clicking a slot imports an icon into it");
    sbSave->setAccessibleDescription("Save mode: clicking a filled slot writes its icon to a file");
    bnClear->setAccessibleDescription("Empties the skin");
    bnLoad->setAccessibleDescription("Loads a skin strip");
    bnSave->setAccessibleDescription("Saves the skin as a strip");
    bnExit->setAccessibleDescription("Closes the program");
}

void TMainForm::Wire(QAbstractButton* button, THandler handler, const char* stepName)
{
    connect(button, &QAbstractButton::clicked, this, [this, button, handler, stepName] {
        Commands.Run([=, this] { (this->*handler)(button); }, stepName ? QString(stepName) : QString());
    });
}

void TMainForm::WireFeatures()
{
    const TFormControls controls {slotButtons_, sbAdd, sbSave, bnClear, bnLoad, bnSave, bnExit, lbHomePage};
    new TSlotView(this, slotButtons_, Commands);
    Keyboard = new TKeyboard(this, controls);
    MenuBar = new TMenuBar(this, controls, Commands, *Keyboard);
    layout()->setMenuBar(MenuBar);
    InstallSlotMenu(*ToolBar, controls, *Keyboard, *this, Commands);
    new TDropTarget(
        *this, controls,
        {[this](int slot, const std::string& file) {
             // As if chosen in the open dialog, which shows it the next time.
             OpenDialog.Filter = IconFilter();
             OpenDialog.Title = "Select an Image";
             OpenDialog.FileName = file;
             Commands.Run([this, slot] { ImportIcon(slot); }, StepName::ImportIcon);
         },
         [this](int slot, const std::vector<std::string>& files) { Commands.ImportArtworkFiles(slot, files); },
         [this](const std::string& file) { OpenAtStart(file); },
         [this](const std::string& file) { Commands.OpenSourceFile(file); }});

    connect(&Commands, &TSkinCommands::skinChanged, this, &TMainForm::UpdateControls);
    connect(&Commands, &TSkinCommands::documentChanged, this, [this] {
        const TSkinDocument& document = Commands.Document();
        setWindowTitle(DocumentWindowTitle(document.FileName(), document.SourceFileName(), kApplicationTitle));
        // Without a file the title has no place for the mark.
        setWindowModified(!(document.FileName().empty() && document.SourceFileName().empty()) &&
                          document.UnsavedChanges());
    });
    ApplyPreviewBackground(ToolBar, Commands.PreviewBackground());
    connect(&Commands, &TSkinCommands::previewBackgroundChanged, ToolBar,
            [this](const TPreviewBackground& background) { ApplyPreviewBackground(ToolBar, background); });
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
}

void TMainForm::tbNewClick(QObject* Sender)
{
    const int slot = static_cast<TToolButton*>(Sender)->Tag();
    if (sbAdd->isChecked()) {
        OpenDialog.Filter = IconFilter();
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
    const std::string fileName = ChangeFileExtToBmp(SaveDialog.FileName);
    // An icon never replaces a file unasked, the skin's own least of all; once it has, the skin is
    // no longer saved there.
    if (!MayOverwrite(dialogs_, fileName, {}, SaveDialog.Title))
        return;
    icon.SaveToFile(PathFromUtf8(fileName), kWindowPipeWithoutReader);
    Commands.Document().Overwritten(fileName);
}

void TMainForm::ImportIcon(int slot)
{
    const std::string file = OpenDialog.FileName;
    TBitmap picture;
    try {
        std::optional<TBitmap> read = ReadPicture(file);
        if (!read)
            return;
        picture = std::move(*read);
    } catch (const EFileProblem& error) {
        if (!error.Was<EInvalidGraphic>())
            throw;
        // The command's own answer first; then the artwork road, where the file is artwork.
        ShowException(dialogs_, error);
        if (OfferArtworkImport(Commands.Artwork(), dialogs_, slot, file))
            UpdateControls();
        return;
    }
    if (picture.Height() != kIconSize || picture.Width() != kIconSize) {
        dialogs_.messageBox(kIconSizeText, "Error", FileProblemText(file, {}));
        if (OfferScaledImport(Commands.Artwork(), dialogs_, slot, file, picture.Width(), picture.Height()))
            UpdateControls();
        return;
    }
    // Replaces a filled slot in place, or appends at the first empty one, as one change; on the
    // dark toolbar the icon is the slot's dark artwork instead.
    if (Commands.Toolbar() == TToolbar::Dark)
        Commands.PutDarkIcon(slot, picture);
    else
        ImageList.ReplaceMasked(slot, picture, clFuchsia);
    UpdateControls();
    if (OfferTransparentImport(Commands.Artwork(), dialogs_, slot, file))
        UpdateControls();
}

std::optional<TBitmap> TMainForm::ReadPicture(const std::string& fileName, TCutShort* cutShort)
{
    using TRead = std::pair<TBitmap, TCutShort>;
    std::optional<TRead> read = ReadOffThread<TRead>(dialogs_, {fileName}, [fileName](const TCancelFlag&) {
        return NamingFile(fileName, [&] {
            TRead picture;
            picture.first.LoadFromFile(PathFromUtf8(fileName), &picture.second);
            return picture;
        });
    });
    if (!read)
        return std::nullopt;
    if (cutShort)
        *cutShort = read->second;
    return std::move(read->first);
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

void TMainForm::LoadSkin()
{
    // Read before the list is cleared, so that a file that cannot be read leaves the skin as it was.
    TCutShort cutShort;
    std::optional<TBitmap> read;
    try {
        read = ReadPicture(OpenDialog.FileName, &cutShort);
    } catch (EFileProblem& error) {
        // A skin source is a PNG, which Load does not read; the box says what does.
        if (error.Was<EInvalidGraphic>() && ArtworkKind(OpenDialog.FileName) == "PNG")
            error.SetAdvice(kSkinSourceAdvice);
        throw;
    }
    if (!read)
        return;
    const TBitmap& picture = *read;
    // The strip is cut before the list is cleared, so that a picture too small for a cell leaves
    // the skin as it was too.
    NamingFile(OpenDialog.FileName, [&] { LoadStrip(ImageList, picture); });
    dialogs_.closeNotes();
    UpdateControls();
    Commands.Document().Loaded(OpenDialog.FileName);
    // The file loads as far as it goes; the note says so without stopping the user.
    if (cutShort) {
        dialogs_.note(CutShortNote(OpenDialog.FileName, cutShort), kApplicationTitle);
        // The note is about the skin loaded: an Undo of the Load takes it away with it.
        Commands.Document().Accompany([this] { dialogs_.closeNotes(); }, [] {});
    } else
        OfferTransparentLoad(Commands.Artwork(), dialogs_, OpenDialog.FileName);
}

void TMainForm::bnSaveClick(QObject*)
{
    SaveSkin();
}

bool TMainForm::SaveSkin()
{
    // The dialog offers the skin's own file once it has one, never a name chosen for another skin.
    const TKnownFile& ownFile = Commands.Document().File();
    if (!ownFile.name.empty())
        SaveDialog.FileName = ownFile.name;
    if (!dialogs_.execute(SaveDialog))
        return false;
    TBitmap strip;
    ComposeStrip(&strip, &ImageList, clFuchsia);
    const std::string fileName = ChangeFileExtToBmp(SaveDialog.FileName);
    if (!MayOverwrite(dialogs_, fileName, ownFile, SaveDialog.Title.empty() ? kApplicationTitle : SaveDialog.Title))
        return false;
    strip.SaveToFile(PathFromUtf8(fileName), kWindowPipeWithoutReader);
    Commands.Document().Saved(fileName);
    return true;
}

void TMainForm::bnClearClick(QObject*)
{
    ImageList.Clear();
    dialogs_.closeNotes();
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

void TMainForm::OpenAtStart(const std::string& fileName)
{
    // As if chosen in the open dialog, which shows it the next time.
    OpenDialog.Filter = kSkinFilter;
    OpenDialog.Title = "Select a Skin";
    OpenDialog.FileName = fileName;
    Commands.Run([this] { LoadSkin(); }, StepName::Load);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Save closes only when it wrote the skin. Its own answer tells, not the clean state: a close
    // from Close or Ctrl+Q runs inside that button's step, which marks the save only as it ends.
    const bool mayClose = ConfirmClose(
        Commands.Document(), dialogs_, bnSave->isEnabled(),
        [this] {
            bool saved = false;
            Commands.Run([&] { saved = SaveSkin(); });
            return saved;
        },
        [this] { return Commands.SaveSource(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}
