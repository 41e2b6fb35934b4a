#include "widgets/drop_target.h"

#include "model/artwork_files.h"
#include "seam/qt_conversions.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

const char* const kFilesOnly = "Only files on this computer can be dropped here.";
const char* const kPicturesOnly = "Only pictures can be dropped: a BMP skin, or an icon or artwork on a slot.";
const char* const kSaveMode = "In Save mode a slot exports its icon; switch to Add mode to drop one on it.";
const char* const kInOrder = "Slots fill in order: drop it on the first empty slot, or on a filled one to replace it.";
const char* const kArtworkOnASlot =
    "Artwork goes onto a slot; only a BMP skin or a PNG skin source opens when dropped here.";

// The local files a drag carries, or none when it carries anything else.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

// Why a drag is no drop anywhere, or nothing when it carries pictures only.
QString DragRefusal(const QMimeData* data)
{
    const QStringList files = DroppedFiles(data);
    if (files.isEmpty())
        return kFilesOnly;
    return std::all_of(files.begin(), files.end(), IsArtworkFileName) ? QString() : QString(kPicturesOnly);
}

bool HasSuffix(const QString& fileName, const char* suffix)
{
    return QFileInfo(fileName).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

}  // namespace

TDropTarget::TDropTarget(QWidget& window, const TFormControls& controls, TDropRoads roads)
    : QObject(&window), window_(window), controls_(controls), roads_(std::move(roads))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

void TDropTarget::Refuse(const QString& why, QPoint position) const
{
    QToolTip::showText(window_.mapToGlobal(position), why, &window_);
}

TDropTarget::TTarget TDropTarget::TargetAt(const QMimeData* mime, QPoint position) const
{
    TTarget target;
    target.refusal = DragRefusal(mime);
    if (!target.refusal.isEmpty())
        return target;
    const QStringList files = DroppedFiles(mime);
    for (const QString& file : files)
        target.fileNames.push_back(FileNameFromQt(file));
    const QString fileName = files.first();
    const bool several = files.size() > 1;
    const bool bitmap = !several && HasSuffix(fileName, "bmp");
    // The slot buttons are the window's only tool buttons, and they have no children of their own.
    if (auto* button = dynamic_cast<TToolButton*>(window_.childAt(position))) {
        // Only where a click would import: a slot the user aims at is never taken for Load.
        if (controls_.AddMode() && button->isEnabled()) {
            // A BMP takes the slot click's road; other artwork the artwork rule's.
            target.action = bitmap ? TAction::Import : TAction::ImportArtwork;
            target.slot = button->Tag();
        } else {
            target.refusal = controls_.AddMode() ? kInOrder : kSaveMode;
        }
        return target;
    }
    // Only a BMP is a skin, and only a PNG a skin source; several pictures are artwork for the
    // first empty slot on.
    if (several) {
        target.action = TAction::ImportArtwork;
        target.slot = kSlotCount;  // past the end: the first empty slot
    } else if (bitmap)
        target.action = TAction::Load;
    else if (HasSuffix(fileName, "png"))
        target.action = TAction::OpenSource;
    else
        target.refusal = kArtworkOnASlot;
    return target;
}

void TDropTarget::Take(const TTarget& target) const
{
    switch (target.action) {
    case TAction::Import:
        roads_.importIcon(target.slot, target.fileNames.front());
        break;
    case TAction::ImportArtwork:
        roads_.importArtwork(target.slot, target.fileNames);
        break;
    case TAction::Load:
        roads_.loadSkin(target.fileNames.front());
        break;
    case TAction::OpenSource:
        roads_.openSource(target.fileNames.front());
        break;
    case TAction::Refuse:
        break;
    }
}

bool TDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        // Whether a drop is taken depends on the spot; each move decides.
        auto* enter = static_cast<QDragEnterEvent*>(event);
        const QString refusal = DragRefusal(enter->mimeData());
        if (refusal.isEmpty()) {
            enter->acceptProposedAction();
        } else {
            Refuse(refusal, enter->position().toPoint());
            enter->ignore();
        }
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        const TTarget target = TargetAt(move->mimeData(), move->position().toPoint());
        if (target.action != TAction::Refuse) {
            QToolTip::hideText();
            move->acceptProposedAction();
        } else {
            Refuse(target.refusal, move->position().toPoint());
            move->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const TTarget target = TargetAt(drop->mimeData(), drop->position().toPoint());
        if (target.action == TAction::Refuse) {
            Refuse(target.refusal, drop->position().toPoint());
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The road runs once the drop is over: it may show a dialog, whose event loop must not run
        // inside the drag and drop's own, nor inside this handler of an event the system may free.
        QMetaObject::invokeMethod(
            this, [this, target] { Take(target); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}
