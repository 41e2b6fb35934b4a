/*
 * Shows one slot of the skin enlarged, with its findings marked, and lets the user paint on it,
 * mend it and compare it with the whole strip. Mouse events on the zoomed view become icon pixels
 * and go through callbacks to the pixel editor; the mend buttons and some keys go to the shared
 * command object. The widgets are not updated at those places: the command object's change signals
 * lead to Refresh, which reads the icons anew, inspects the slot and fills every label, button and
 * preview from the result.
 */
#include "windows/doctor_window.h"

#include "doctor/contrast.h"
#include "model/pixel_editor.h"
#include "model/skin_commands.h"
#include "seam/qt_conversions.h"
#include "skin_strip.h"
#include "widgets/edit_keys.h"
#include "widgets/preview_look.h"
#include "windows/pixel_tool_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

enum class TMark { Fringe, NearKey, Hole };

const QColor kFringeMark(255, 140, 0);
const QColor kNearKeyMark(0, 200, 255);
const QColor kHoleMark(230, 0, 0);

// Each kind its own mark, filling `cell`.
void DrawMark(QPainter& painter, TMark mark, const QRect& cell)
{
    // The pen and brush set for one mark must not reach what the caller draws next.
    painter.save();
    switch (mark) {
    case TMark::Fringe:
        painter.setPen(QPen(kFringeMark, 2));
        painter.setBrush(Qt::NoBrush);
        // In an 8 pixel cell the outline runs at 1 and 7, and the 2 pixel pen covers 0 to 2 and 6
        // to 8, so the frame touches the cell's edge without spilling into its neighbours.
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
        break;
    case TMark::NearKey:
        painter.setPen(QPen(kNearKeyMark, 2));
        painter.drawLine(cell.topLeft() + QPoint(1, 1), cell.bottomRight() - QPoint(1, 1));
        painter.drawLine(cell.topRight() + QPoint(-1, 1), cell.bottomLeft() + QPoint(1, -1));
        break;
    case TMark::Hole:
        painter.fillRect(cell, QBrush(kHoleMark, Qt::BDiagPattern));
        break;
    }
    painter.restore();
}

QPixmap MarkSwatch(TMark mark)
{
    // Drawn by the same DrawMark as the view, at twice the cell size, so the legend cannot drift
    // from the marks it explains.
    QPixmap swatch(TZoomView::kZoom * 2, TZoomView::kZoom * 2);
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    DrawMark(painter, mark, swatch.rect());
    return swatch;
}

// The slot's icon on the preview background at 1 × and 2 ×, as a toolbar button shows it.
QPixmap SlotOnToolbar(const TBitmap& icon, bool filled, const TPreviewBackground& background)
{
    constexpr int kPadding = 8;
    // Across: padding, the icon, padding, the doubled icon, padding. With 32 pixel icons that is
    // 24 + 96 = 120 wide and 16 + 64 = 80 high.
    QPixmap preview(kPadding * 3 + kIconSize * 3, kPadding * 2 + kIconSize * 2);
    QPainter painter(&preview);
    painter.fillRect(preview.rect(), BackgroundBrush(background));
    if (!filled)
        return preview;
    // The format needs an alpha channel, because key-coloured pixels become transparent and let
    // the background show. The new image is not cleared, but the loops write every pixel of it.
    QImage image(icon.Width(), icon.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x) {
            const TColor color = icon.Pixel(x, y);
            image.setPixelColor(x, y, color == clFuchsia ? QColor(Qt::transparent) : ToQColor(color));
        }
    painter.drawImage(QPoint(kPadding, kPadding), image);
    painter.drawImage(QRect(kPadding * 2 + kIconSize, kPadding, kIconSize * 2, kIconSize * 2), image);
    return preview;
}

QLabel* LegendEntry(QGridLayout* legend, int row, TMark mark, QWidget* parent)
{
    // Only the count label is returned, still without text; Refresh writes it.
    auto* swatch = new QLabel(parent);
    swatch->setPixmap(MarkSwatch(mark));
    auto* count = new QLabel(parent);
    legend->addWidget(swatch, row, 0);
    legend->addWidget(count, row, 1);
    return count;
}

}  // namespace

TZoomView::TZoomView(QWidget* parent) : QWidget(parent)
{
    setObjectName("zoom");
    setFixedSize(sizeHint());
    setCursor(Qt::CrossCursor);
}

namespace {

TPoint PixelAt(const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Division rounds towards zero; a drag left of the view is still left of pixel 0.
    auto cell = [](int place) { return place < 0 ? (place + 1) / TZoomView::kZoom - 1 : place / TZoomView::kZoom; };
    // With a zoom of 8, places 0 to 7 give 0, -8 to -1 give -1 and -9 gives -2. Plain division
    // would give 0 for -7 and so mistake a place outside for the first pixel.
    return {cell(at.x()), cell(at.y())};
}

}  // namespace

void TZoomView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const TPoint pixel = PixelAt(event);
    // The view is one pixel larger than its cells, so a press on the last grid line gives pixel
    // kIconSize, which is not in the icon. Drags are not bounded like this, and one may follow a
    // press that was dropped here.
    if (OnPress && pixel.x < kIconSize && pixel.y < kIconSize)
        OnPress(pixel);
}

void TZoomView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are asked for; a release, below,
    // names the button that came up, which is no longer among the held ones.
    if ((event->buttons() & Qt::LeftButton) && OnDrag)
        OnDrag(PixelAt(event));
}

void TZoomView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnRelease)
        OnRelease();
}

QSize TZoomView::sizeHint() const
{
    // The extra pixel holds the closing grid line: 32 cells of 8 make 257.
    return QSize(kIconSize * kZoom + 1, kIconSize * kZoom + 1);
}

void TZoomView::Show(const TBitmap& icon, const TIconFindings& findings, const TPreviewBackground& background)
{
    // Painting happens later, when Qt sends the paint event, so the view keeps its own copies of
    // all three.
    icon_ = icon;
    findings_ = findings;
    background_ = background;
    update();
}

void TZoomView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundBrush(background_));
    for (int y = 0; y < icon_.Height(); ++y)
        for (int x = 0; x < icon_.Width(); ++x) {
            const TColor color = icon_.Pixel(x, y);
            // Key-coloured pixels are skipped, which leaves the background visible through them.
            if (color != clFuchsia)
                painter.fillRect(x * kZoom, y * kZoom, kZoom, kZoom, ToQColor(color));
        }
    painter.setPen(QColor(128, 128, 128, 90));
    // One line more than there are cells, to close the grid at the right and the bottom.
    for (int line = 0; line <= kIconSize; ++line) {
        painter.drawLine(line * kZoom, 0, line * kZoom, kIconSize * kZoom);
        painter.drawLine(0, line * kZoom, kIconSize * kZoom, line * kZoom);
    }
    auto cell = [](const TPixel& pixel) { return QRect(pixel.x * kZoom, pixel.y * kZoom, kZoom, kZoom); };
    // The marks come after the pixels and the grid so that neither hides them. Among the marks, a
    // later kind is drawn over an earlier one where a pixel has both.
    for (const auto& hole : findings_.holes)
        for (const TPixel& pixel : hole)
            DrawMark(painter, TMark::Hole, cell(pixel));
    for (const TPixel& pixel : findings_.fringe)
        DrawMark(painter, TMark::Fringe, cell(pixel));
    for (const TPixel& pixel : findings_.nearKey)
        DrawMark(painter, TMark::NearKey, cell(pixel));
}

TInspector::TInspector(QWidget& window, TSkinCommands& commands) : QWidget(&window, Qt::Tool), commands_(commands)
{
    setObjectName("Inspector");
    setWindowTitle("Inspect Slot");
    slotChooser_ = new QComboBox(this);
    slotChooser_->setObjectName("slotChooser");
    // Entries go in the order of kSlots, so an entry's index is the slot index that ShowSlot
    // takes; the slot's number is for display only.
    for (const TSlot& slot : kSlots)
        slotChooser_->addItem(QString("%1: %2").arg(slot.number).arg(ToQString(slot.caption)));
    connect(slotChooser_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // ShowSlot sets slot_ before it moves the chooser, so the signal that move causes finds
        // the two equal and does not call ShowSlot again.
        if (index >= 0 && index != slot_)
            ShowSlot(index);
    });

    Zoom = new TZoomView(this);
    // Made before the tool bar, which takes a reference to it.
    Editor = new TPixelEditor(commands, commands.Dialogs(), this);
    Zoom->OnPress = [this](TPoint pixel) { Editor->Press(pixel); };
    Zoom->OnDrag = [this](TPoint pixel) { Editor->Drag(pixel); };
    Zoom->OnRelease = [this] { Editor->Release(); };
    Tools = new TPixelToolBar(*Editor, this);
    SlotPreview = new QLabel(this);
    SlotPreview->setObjectName("slotPreview");
    SlotPreview->setToolTip("The slot as the toolbar shows it, at 1 \u00d7 and 2 \u00d7");
    auto* legend = new QGridLayout;
    FringeCount = LegendEntry(legend, 0, TMark::Fringe, this);
    NearKeyCount = LegendEntry(legend, 1, TMark::NearKey, this);
    HoleCount = LegendEntry(legend, 2, TMark::Hole, this);
    // Row 3 stays empty and takes the spare height, which pushes the mend buttons in rows 4 and 5
    // to the bottom.
    legend->setRowStretch(3, 1);
    legend->setColumnStretch(1, 1);
    DefringeButton = new QPushButton("&Defringe", this);
    DefringeButton->setToolTip("Blend each fringe pixel's artwork colour with the matte, or make it transparent");
    // Alt+S is the window's Save, which a tool window's keys reach too.
    SnapButton = new QPushButton("Snap &Near-Key", this);
    SnapButton->setToolTip("Make pixels that show as magenta transparent");
    // The slot is read when the button is clicked, so the mend acts on the one shown then, not on
    // the one shown at construction.
    connect(DefringeButton, &QPushButton::clicked, this, [this] { commands_.DefringeSlot(slot_); });
    connect(SnapButton, &QPushButton::clicked, this, [this] { commands_.SnapNearKeySlot(slot_); });
    legend->addWidget(DefringeButton, 4, 0, 1, 2);
    legend->addWidget(SnapButton, 5, 0, 1, 2);

    StripAt1 = new QLabel(this);
    StripAt2 = new QLabel(this);
    auto* strips = new QWidget(this);
    auto* stripLayout = new QVBoxLayout(strips);
    stripLayout->addWidget(new QLabel("The skin as the toolbar shows it, at 1 \u00d7 and 2 \u00d7:", strips));
    stripLayout->addWidget(StripAt1);
    stripLayout->addWidget(StripAt2);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(strips);
    scroll->setWidgetResizable(true);
    // The product is three times the padded icon height, one part for the strip at 1 × and two for
    // that at 2 ×. Multiplying by 2 first keeps the integer division exact. The 60 leaves room for
    // the rest.
    scroll->setMinimumHeight(2 * (kIconSize + 2 * kPreviewPadding) * 3 / 2 + 60);

    auto* top = new QHBoxLayout;
    top->addWidget(Zoom, 0, Qt::AlignTop);
    top->addWidget(SlotPreview, 0, Qt::AlignTop);
    top->addLayout(legend);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(slotChooser_);
    layout->addWidget(Tools);
    EditNote = new QLabel(this);
    EditNote->setObjectName("editNote");
    layout->addWidget(EditNote);
    layout->addLayout(top);
    ContrastNote = new QLabel(this);
    layout->addWidget(ContrastNote);
    layout->addWidget(scroll);
    // Escape closes it, as it does a dialog.
    auto* close = new QShortcut(QKeySequence::Cancel, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    // The Edit menu's keys, on this slot and its stroke.
    ownKeys_ = {{EditKeys(QKeySequence::Undo), [this] { Editor->Undo(); }},
                {EditKeys(QKeySequence::Redo), [this] { Editor->Redo(); }},
                {EditKeys(QKeySequence::Cut), [this] { commands_.CutSlot(slot_); }},
                {EditKeys(QKeySequence::Copy), [this] { commands_.CopySlot(slot_); }},
                {EditKeys(QKeySequence::Paste), [this] { commands_.PasteIntoSlot(slot_); }}};
    resize(760, 560);

    background_ = commands.PreviewBackground();
    connect(&commands, &TSkinCommands::previewBackgroundChanged, this, &TInspector::SetBackground);
    // The preview strips show every slot, so any change of the skin is one for the inspector.
    connect(&commands, &TSkinCommands::skinChanged, this, &TInspector::Refresh);
    connect(&commands, &TSkinCommands::toolbarChanged, this, &TInspector::Refresh);
    // Lets eventFilter see the owner window being hidden.
    window.installEventFilter(this);
    // Comes last because it writes to all the labels, buttons and previews made above. The slot is
    // still 0 here; OpenInspector chooses the wanted one afterwards.
    Refresh();
}

bool TInspector::event(QEvent* event)
{
    // Qt gives a tool window the window shortcuts of the window it belongs to as well, and a key
    // that is a shortcut in both windows does neither. Its own keys act when Qt asks whether a
    // shortcut may have them, which comes here whichever widget has the focus (the key press
    // after it may not: the slot chooser takes letters); the key press is then no one's.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (const auto& [keys, command] : ownKeys_)
            if (IsOneOf(*key, keys)) {
                // An accepted ShortcutOverride tells Qt to deliver the key as an ordinary key
                // press instead of triggering a shortcut.
                event->accept();
                // One stroke can bring both events here. Running the command at the first only
                // keeps one Undo key to one undo, and the key press is merely swallowed.
                if (event->type() == QEvent::ShortcutOverride)
                    command();
                return true;
            }
    }
    return QWidget::event(event);
}

bool TInspector::eventFilter(QObject*, QEvent* event)
{
    // The window it belongs to was closed; being minimised is a hide the system sends, which it
    // stays open through.
    if (event->type() == QEvent::Hide && !event->spontaneous())
        close();
    // The owner window still has to handle its own events, so nothing is filtered out.
    return false;
}

void TInspector::hideEvent(QHideEvent* event)
{
    // Runs before the base class, and at every hide, whether or not a stroke is under way.
    Editor->Release();
    QWidget::hideEvent(event);
}

TInspector* OpenInspector(QWidget& window, TSkinCommands& commands, int slot)
{
    // Closing the inspector only hides it, as it is not set to delete itself, so a later call
    // finds the same one among the window's direct children.
    auto* inspector = window.findChild<TInspector*>(QString(), Qt::FindDirectChildrenOnly);
    if (!inspector)
        inspector = new TInspector(window, commands);
    inspector->ShowSlot(slot);
    // It fits the screen it opens on, whatever its scale.
    if (const QScreen* screen = window.screen())
        inspector->resize(inspector->size().boundedTo(screen->availableGeometry().size()));
    inspector->show();
    inspector->raise();
    // A tool window is not made active by showing it on every platform (not on Windows), and the
    // keyboard, Escape included, goes to the active window.
    inspector->activateWindow();
    return inspector;
}

void TInspector::ShowSlot(int slot)
{
    // An index outside the slots is moved to the nearest one: -1 becomes 0.
    slot_ = std::clamp(slot, 0, kSlotCount - 1);
    // The editor has to change slots before Refresh, which asks it whether the slot can be edited.
    Editor->SetSlot(slot_);
    slotChooser_->setCurrentIndex(slot_);
    Refresh();
}

void TInspector::SetBackground(const TPreviewBackground& background)
{
    background_ = background;
    Refresh();
}

void TInspector::Refresh()
{
    // On the dark toolbar, the dark skin.
    const TImageList list = commands_.ShownIcons();
    // Icons fill the slots from the first without gaps, so a slot is filled exactly when its index
    // is below the count: with 5 icons, 0 to 4 are.
    const bool filled = slot_ < list.Count();
    const TBitmap icon = RenderSlotIcon(list, slot_);
    // An empty slot gets blank findings, which bring the counts to zero and turn both mend buttons
    // off.
    findings_ = filled ? InspectIcon(icon) : TIconFindings {};
    const TToolbar toolbar = commands_.Toolbar();
    // Blank for an empty slot or an empty icon, where there is nothing to compare with the
    // toolbar's face.
    ContrastNote->setText(!filled || findings_.empty ? QString()
                              : LowContrast(icon, ToolbarFace(toolbar))
                              ? QString("Contrast: %1").arg(QString::fromStdString(LowContrastText(toolbar)))
                              : QString("Contrast: stands out from the %1 toolbar")
                                    .arg(QString::fromStdString(std::string(ToolbarName(toolbar)))));
    Zoom->Show(icon, findings_, background_);
    // A hole is a group of pixels, so both numbers are shown: groups of 3 and 1 read "Holes: 2 (4
    // pixels)".
    std::size_t holePixels = 0;
    for (const auto& hole : findings_.holes)
        holePixels += hole.size();
    FringeCount->setText(QString("Fringe: %1").arg(findings_.fringe.size()));
    NearKeyCount->setText(QString("Near key: %1").arg(findings_.nearKey.size()));
    HoleCount->setText(QString("Holes: %1 (%2 %3)%4")
                           .arg(findings_.holes.size())
                           .arg(holePixels)
                           .arg(holePixels == 1 ? "pixel" : "pixels")
                           .arg(!filled               ? " \u2014 the slot is empty"
                                    : findings_.empty ? " \u2014 the icon is empty"
                                                      : ""));
    // The slot editor edits a filled slot or the next free one, as a slot click does; on any other
    // the tools would do nothing, so they are off and the note says why and where they work.
    const bool editable = Editor->Editable();
    Tools->setEnabled(editable);
    Zoom->setEnabled(editable);
    // The next free slot has the icon count as its index. In a full skin that index would lie past
    // the end of kSlots, so it is held to the last slot.
    const TSlot& nextFree = kSlots[std::size_t(std::min(commands_.Skin().Count(), kSlotCount - 1))];
    EditNote->setText(editable
                          ? QString()
                          : QString("The slot is empty: the tools edit a filled slot or the next free one, %1: %2.")
                                .arg(nextFree.number)
                                .arg(ToQString(nextFree.caption)));
    EditNote->setVisible(!editable);
    // Each mend can be clicked only while there is a finding of its kind to work on.
    DefringeButton->setEnabled(!findings_.fringe.empty());
    SnapButton->setEnabled(!findings_.nearKey.empty());
    SlotPreview->setPixmap(SlotOnToolbar(icon, filled, background_));
    // The strips are drawn from the whole list and do not depend on the slot chosen.
    StripAt1->setPixmap(QPixmap::fromImage(ToQImage(RenderPreview(list, background_, 1))));
    StripAt2->setPixmap(QPixmap::fromImage(ToQImage(RenderPreview(list, background_, 2))));
}
