#include "widgets/drop_target.h"

#include "model/artwork_files.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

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

TDropTarget::TDropTarget(QWidget& window, const TFormControls& controls, TDropRoads roads)
    : QObject(&window), window_(window), controls_(controls), roads_(std::move(roads))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

TDropTarget::TTarget TDropTarget::TargetAt(const QMimeData* mime, QPoint position) const
{
    TTarget target;
    const QString fileName = DroppedPicture(mime);
    if (fileName.isEmpty())
        return target;
    target.fileName = fileName.toStdString();
    const bool bitmap = IsBitmapFileName(fileName);
    // The slot buttons are the window's only tool buttons, and they have no children of their own.
    if (auto* button = dynamic_cast<TToolButton*>(window_.childAt(position))) {
        // Only where a click would import: a slot the user aims at is never taken for Load.
        if (controls_.AddMode() && button->isEnabled()) {
            // A BMP takes the slot click's road; other artwork the artwork rule's.
            target.action = bitmap ? TAction::Import : TAction::ImportArtwork;
            target.slot = button->Tag();
        }
        return target;
    }
    // Only a BMP is a skin.
    if (bitmap)
        target.action = TAction::Load;
    return target;
}

bool TDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        // Whether a drop is taken depends on the spot; each move decides.
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (DroppedPicture(enter->mimeData()).isEmpty())
            enter->ignore();
        else
            enter->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (TargetAt(move->mimeData(), move->position().toPoint()).action != TAction::Refuse)
            move->acceptProposedAction();
        else
            move->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const TTarget target = TargetAt(drop->mimeData(), drop->position().toPoint());
        if (target.action == TAction::Refuse) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        switch (target.action) {
        case TAction::Import:
            roads_.importIcon(target.slot, target.fileName);
            break;
        case TAction::ImportArtwork:
            roads_.importArtwork(target.slot, target.fileName);
            break;
        case TAction::Load:
            roads_.loadSkin(target.fileName);
            break;
        case TAction::Refuse:
            break;
        }
        return true;
    }
    default:
        return false;
    }
}
