#pragma once

#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <QStringList>

// PNG pictures of Qt's resources as an icon, decoded by the imaging core. QIcon::addFile, and
// QImageReader even when told the format, ask every image plugin whether it reads the file,
// which loads them all: tens of libraries at start for a window that needs none of them.
QIcon IconFromPngResources(const QStringList& resources);

// The desktop's style, but for the pictures that the first window would have Qt's readers load:
// the toolbar extension icons QMenuBar asks for as it is made, and Fusion's group box frame.
// Each is Qt's own picture, decoded without the plugins and drawn as the style draws it.
class TStartUpStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QIcon horizontal_, vertical_;
    mutable QPixmap groupBoxFrame_;
};
