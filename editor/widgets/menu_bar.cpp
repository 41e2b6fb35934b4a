/*
 * Builds the window's menus and keeps their items in step with the form, the skin commands and the
 * toolbar's current slot. Items either click a form button, through ForButton or ClickCurrentSlot,
 * or call TSkinCommands directly. Button events, signals of the commands and the keyboard, and
 * clipboard changes all lead to Update, which works out the enabled states, captions and check
 * marks afresh from the present state. Update uses the item pointers without checking them, so the
 * constructor creates the items before its first call.
 */
#include "widgets/menu_bar.h"

#include "doctor/key_colour_doctor.h"
#include "model/skin_commands.h"
#include "skin_strip.h"
#include "widgets/edit_keys.h"
#include "widgets/keyboard.h"
#include "windows/doctor_window.h"

#include "seam/clipboard.h"

#include <QActionGroup>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>

TMenuBar::TMenuBar(QWidget* window, const TFormControls& controls, TSkinCommands& commands, TKeyboard& keyboard)
    : QMenuBar(window), controls_(controls), commands_(commands), keyboard_(keyboard)
{
    setObjectName("MenuBar");
    QMenu* file = addMenu("&File");
    // The handlers hold the commands by reference, so the commands must outlive the menu bar.
    NewFromTheme = file->addAction("&New Skin from Icon Theme...", this, [&commands] { commands.NewSkinFromTheme(); });
    file->addSeparator();
    Load = ForButton(file, "&Load...", controls.load, QKeySequence::Open);
    Save = ForButton(file, "&Save...", controls.save, QKeySequence::Save);
    file->addSeparator();
    // The artwork with its alpha, beside the BMP skin that Load and Save keep to.
    OpenSource = file->addAction("&Open Source...", this, [&commands] { commands.OpenSource(); });
    SaveSource = file->addAction("Save So&urce", this, [&commands] { commands.SaveSource(); });
    SaveSource->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    SaveSourceAs = file->addAction("Save Source &As...", this, [&commands] { commands.SaveSourceAs(); });
    // The skin for a dark toolbar, from each slot's dark artwork; Save keeps writing the light one.
    SaveDarkSkin = file->addAction("Save &Dark Skin...", this, [&commands] { commands.SaveDarkSkin(); });
    file->addSeparator();
    Close = ForButton(file, "&Close", controls.exit, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = addMenu("&Edit");
    // The undo stack itself keeps the enabled state and text of the actions it creates, which is
    // why Update leaves Undo and Redo alone.
    Undo = commands.Document().Stack().createUndoAction(edit, "&Undo");
    Undo->setShortcut(QKeySequence::Undo);
    edit->addAction(Undo);
    Redo = commands.Document().Stack().createRedoAction(edit, "&Redo");
    // Redo has several key sequences, hence setShortcuts; the single-key call used for Undo would
    // keep just one.
    Redo->setShortcuts(EditKeys(QKeySequence::Redo));
    edit->addAction(Redo);
    edit->addSeparator();
    // The current slot's artwork, with other programs.
    Cut = edit->addAction("Cu&t", this, [this] { commands_.CutSlot(keyboard_.CurrentSlot()); });
    Cut->setShortcut(QKeySequence::Cut);
    // The current slot is asked for when the item is triggered, not when the menu is built, so the
    // item follows the toolbar.
    Copy = edit->addAction("&Copy", this, [this] { commands_.CopySlot(keyboard_.CurrentSlot()); });
    Copy->setShortcut(QKeySequence::Copy);
    Paste = edit->addAction("&Paste", this, [this] { commands_.PasteIntoSlot(keyboard_.CurrentSlot()); });
    Paste->setShortcut(QKeySequence::Paste);
    edit->addSeparator();
    Clear = ForButton(edit, "C&lear", controls.clear);

    QMenu* slot = addMenu("Slo&t");
    // Import and export both click the same slot button, whose effect depends on the mode; the
    // flag says which mode this item needs.
    ImportIcon = slot->addAction("&Import Icon...", this, [this] { ClickCurrentSlot(true); });
    ExportIcon = slot->addAction("&Export Icon...", this, [this] { ClickCurrentSlot(false); });
    slot->addSeparator();
    // Into the toolbar's current slot, the one the menu names.
    ImportArtwork =
        slot->addAction("Import &Artwork...", this, [this] { commands_.ImportArtwork(keyboard_.CurrentSlot()); });
    ImportArtwork->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ArtworkSettings = slot->addAction("Artwork &Settings...", this, [&commands] { commands.EditArtworkSettings(); });
    slot->addSeparator();
    Inspect = slot->addAction("I&nspect...", this,
                              [this, window] { OpenInspector(*window, commands_, keyboard_.CurrentSlot()); });
    Inspect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    slot->addSeparator();
    // Reordering without export: the icon moves, and its neighbour takes its place.
    MoveIconLeft = slot->addAction("Move Icon &Left", this, [this] { MoveCurrentIcon(-1); });
    // Qt matches shortcuts before it delivers a key press. While this item is enabled, Alt+Left on
    // a focused slot therefore moves the icon and does not reach the plain arrow handling in
    // TKeyboard, which ignores modifiers there.
    MoveIconLeft->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    MoveIconRight = slot->addAction("Move Icon &Right", this, [this] { MoveCurrentIcon(1); });
    MoveIconRight->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));

    // Alt+A is the Add mode button's. Each flattens every slot anew from its artwork, as one step.
    QMenu* artwork = addMenu("A&rtwork");
    FlattenLight =
        artwork->addAction("Flatten for a &Light Toolbar", this, [&commands] { commands.FlattenForLightToolbar(); });
    FlattenDark =
        artwork->addAction("Flatten for a &Dark Toolbar", this, [&commands] { commands.FlattenForDarkToolbar(); });
    FlattenOther =
        artwork->addAction("Flatten over &Another Colour...", this, [&commands] { commands.FlattenOverColour(); });
    artwork->addSeparator();
    // The doctor's mends on the current slot's artwork; for a skin exported onto the key colour,
    // its soft edges back, as the artwork they were.
    Defringe = artwork->addAction("De&fringe", this, [this] { commands_.DefringeSlot(keyboard_.CurrentSlot()); });
    SnapNearKey = artwork->addAction("Snap &Near-Key Pixels", this,
                                     [this] { commands_.SnapNearKeySlot(keyboard_.CurrentSlot()); });
    RecoverTransparency = artwork->addAction("&Recover Transparency", this,
                                             [this] { commands_.RecoverTransparencySlot(keyboard_.CurrentSlot()); });
    RecoverAllSlots = artwork->addAction("Recover Transparency on All &Slots...", this,
                                         [&commands] { commands.RecoverTransparencyAllSlots(); });

    // Alt+V is the Save mode button's.
    QMenu* view = addMenu("Vie&w");
    // The triggered signal passes the new check state, so one handler serves both directions.
    DarkToolbar = view->addAction("Dar&k Toolbar", this, [&commands](bool dark) {
        commands.SetToolbar(dark ? TToolbar::Dark : TToolbar::Light);
    });
    DarkToolbar->setCheckable(true);
    QMenu* background = view->addMenu("Preview &Background");
    // An action group is exclusive by default, so choosing one background unchecks the others.
    auto* backgrounds = new QActionGroup(this);
    // This helper captures by reference because it runs only inside the constructor. The handler
    // it connects lives on, so that one copies the look it was given.
    auto addBackground = [&](const QString& text, const TPreviewBackground& look) {
        QAction* action = background->addAction(text, this, [&commands, look] { commands.SetPreviewBackground(look); });
        action->setCheckable(true);
        backgrounds->addAction(action);
        return action;
    };
    LightBackground = addBackground("&Light (the toolbar's face)", TPreviewBackground::Light());
    DarkBackground = addBackground("&Dark", TPreviewBackground::Dark());
    CheckerBackground = addBackground("&Checkerboard", TPreviewBackground::Checker());
    ColourBackground = background->addAction("&Other Colour...", this, [&commands] { commands.ChoosePreviewColour(); });
    ColourBackground->setCheckable(true);
    backgrounds->addAction(ColourBackground);

    QMenu* help = addMenu("&Help");
    HomePage = help->addAction("&Home Page", this, [homePage = controls.homePage] { homePage->Click(); });
    About = help->addAction("&About", this, [&commands] { commands.ShowAbout(); });

    // The window context lets these keys work wherever the focus is in the window, for instance on
    // a slot button, and not only in the menus.
    for (QAction* action : {NewFromTheme,
                            Load,
                            Save,
                            OpenSource,
                            SaveSource,
                            SaveSourceAs,
                            FlattenLight,
                            FlattenDark,
                            FlattenOther,
                            Defringe,
                            SnapNearKey,
                            RecoverTransparency,
                            RecoverAllSlots,
                            Close,
                            Undo,
                            Redo,
                            Clear,
                            ImportIcon,
                            ExportIcon,
                            ImportArtwork,
                            ArtworkSettings,
                            Inspect,
                            HomePage,
                            About,
                            Cut,
                            Copy,
                            Paste,
                            MoveIconLeft,
                            MoveIconRight})
        action->setShortcutContext(Qt::WindowShortcut);

    // Import and Export Icon depend on the current slot button's enabled state, so the slot
    // buttons are watched as well as the mirrored ones. Qt runs the filter installed last first,
    // so this one sees the change before TKeyboard's does.
    for (TToolButton* button : controls.slotButtons)
        button->installEventFilter(this);
    connect(controls.addMode, &QAbstractButton::toggled, this, [this] { Update(); });
    // When a disabled slot makes TKeyboard choose another, this signal brings a second Update that
    // names the new slot.
    connect(&keyboard, &TKeyboard::currentSlotChanged, this, [this] { Update(); });
    connect(&commands, &TSkinCommands::previewBackgroundChanged, this, [this] { Update(); });
    connect(&commands, &TSkinCommands::toolbarChanged, this, [this] { Update(); });
    connect(&commands, &TSkinCommands::skinChanged, this, [this] { Update(); });
    // The answer is stored, so Update can run after any small change without querying the
    // clipboard again.
    auto askClipboard = [this] {
        clipboardHasPicture_ = ClipboardHasPicture();
        Update();
    };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, askClipboard);
    // Asking again as the menu opens makes Paste right even if a clipboard change sent no signal.
    connect(edit, &QMenu::aboutToShow, this, askClipboard);
    Update();
}

// Ties a menu item to a button in both directions: triggering the item clicks the button, and the
// stored pair lets Update copy the button's enabled state back. The button is the connection's
// context, so the click handler goes when the button does, but mirrored_ keeps the plain pointer
// and needs the button alive at each Update.
QAction* TMenuBar::ForButton(QMenu* menu, const QString& text, QAbstractButton* button, const QKeySequence& keys)
{
    QAction* action = menu->addAction(text, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    // Without a key argument the sequence is empty and the item gets no shortcut, as with Clear.
    action->setShortcut(keys);
    mirrored_.emplace_back(action, button);
    button->installEventFilter(this);
    return action;
}

bool TMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // The button already reports its new state when this event arrives, so Update can read it
    // directly. The event is then passed on, not consumed.
    if (event->type() == QEvent::EnabledChange)
        Update();
    return QMenuBar::eventFilter(watched, event);
}

// Needs no range check as long as TKeyboard keeps its current slot a valid index of the same
// button array.
TToolButton* TMenuBar::CurrentSlotButton() const
{
    return controls_.slotButtons[std::size_t(keyboard_.CurrentSlot())];
}

void TMenuBar::MoveCurrentIcon(int step)
{
    // Read once before the swap, so the target is counted from where the icon started even if the
    // swap's signals move the current slot. From slot 3 with step -1, icons 3 and 2 are swapped
    // and the focus goes to slot 2; a refused swap leaves the focus alone.
    const int slot = keyboard_.CurrentSlot();
    if (commands_.SwapWithNeighbour(slot, step))
        keyboard_.MoveTo(slot + step);
}

void TMenuBar::ClickCurrentSlot(bool addMode) const
{
    TToolButton* button = CurrentSlotButton();
    // A click does whatever the present mode says, so in the wrong mode the import item would
    // export and the other way round. The check holds even if the item's enabled state is out of
    // date.
    if (button->isEnabled() && controls_.AddMode() == addMode)
        button->click();
}

// Safe to call at any time after construction and any number of times, since it only reads state
// and sets the items from it. A new item that depends on the slot, mode or skin needs its line
// here.
void TMenuBar::Update()
{
    for (const auto& [action, button] : mirrored_)
        action->setEnabled(button->isEnabled());
    // What Save may write, a source may hold: a skin with icons.
    for (QAction* action :
         {SaveSource, SaveSourceAs, SaveDarkSkin, FlattenLight, FlattenDark, FlattenOther, RecoverAllSlots})
        action->setEnabled(controls_.save->isEnabled());
    // The mends need an icon in the current slot, and Defringe and Snap Near-Key something there
    // to mend, as the inspector's buttons do: what it shows, the dark skin on the dark toolbar.
    const bool filled = keyboard_.CurrentSlot() < commands_.Skin().Count();
    // Icons fill the slots from 0 without gaps: with 3 icons, slots 0 to 2 are filled and slot 3
    // is not.
    for (QAction* action : {RecoverTransparency, Cut, Copy})
        action->setEnabled(filled);
    // An empty slot has no icon to render, so it gets empty findings, which also turn off the two
    // mends below.
    const TIconFindings findings =
        filled ? InspectIcon(RenderSlotIcon(commands_.ShownIcons(), keyboard_.CurrentSlot())) : TIconFindings {};
    Defringe->setEnabled(!findings.fringe.empty());
    SnapNearKey->setEnabled(!findings.nearKey.empty());
    const int slot = keyboard_.CurrentSlot();
    Paste->setEnabled(commands_.MayPutInto(slot) && clipboardHasPicture_.value_or(true));
    // With 3 icons, slot 0 can only move right, slot 1 both ways and slot 2 only left.
    MoveIconLeft->setEnabled(filled && slot > 0);
    // A right neighbour with an icon implies that this slot has one too, so "filled" need not be
    // tested.
    MoveIconRight->setEnabled(slot + 1 < commands_.Skin().Count());
    const TToolButton* current = CurrentSlotButton();
    ImportIcon->setText(QString("&Import Icon into \"%1\"...").arg(current->text()));
    ExportIcon->setText(QString("&Export \"%1\"...").arg(current->text()));
    // The mends name the slot they act on, as the Slot menu's items do.
    Defringe->setText(QString("De&fringe \"%1\"").arg(current->text()));
    SnapNearKey->setText(QString("Snap &Near-Key Pixels of \"%1\"").arg(current->text()));
    RecoverTransparency->setText(QString("&Recover Transparency of \"%1\"").arg(current->text()));
    Cut->setText(QString("Cu&t \"%1\"").arg(current->text()));
    Copy->setText(QString("&Copy \"%1\"").arg(current->text()));
    Paste->setText(QString("&Paste into \"%1\"").arg(current->text()));
    // Import here and Export below test opposite modes, so at most one of them is enabled, and
    // neither when the slot button is disabled.
    ImportIcon->setEnabled(current->isEnabled() && controls_.AddMode());
    ImportArtwork->setText(QString("Import &Artwork into \"%1\"...").arg(current->text()));
    ExportIcon->setEnabled(current->isEnabled() && !controls_.AddMode());
    const TPreviewBackground::TKind look = commands_.PreviewBackground().kind;
    // setChecked emits toggled but not triggered, the signal the handlers are connected to, so
    // showing the state does not run the commands again.
    LightBackground->setChecked(look == TPreviewBackground::TKind::Light);
    DarkBackground->setChecked(look == TPreviewBackground::TKind::Dark);
    CheckerBackground->setChecked(look == TPreviewBackground::TKind::Checker);
    ColourBackground->setChecked(look == TPreviewBackground::TKind::Color);
    DarkToolbar->setChecked(commands_.Toolbar() == TToolbar::Dark);
}
