// Drawing helpers shared by the picture generator: a picture with its painter, DejaVu fonts at
// pixel heights, arrows and dimension marks, and the table entry that names each picture.
#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace datagen {

// Colours used throughout, so the pictures read as one set.
inline const QColor kInk(20, 20, 20);
inline const QColor kFrame(150, 150, 150);
inline const QColor kAccent(0, 0, 128);    // navy: the objects a command acts on
inline const QColor kGhost(128, 128, 128); // grey: where an object was
inline const QColor kTool(200, 30, 30);    // red: points, tools, the start of a path
inline const QColor kMeasure(0, 90, 200);  // blue: dimension marks and their letters

enum class Face { Sans, Condensed, Mono };

// A DejaVu font at a pixel height.
QFont font(int pixels, bool bold = false, Face face = Face::Sans);

// A picture being drawn: an opaque image of a fixed size and a painter on it.
class Sketch {
public:
    Sketch(int width, int height, const QColor& background = Qt::white);
    ~Sketch();
    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;

    QPainter& p() { return painter_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // Ends the drawing and hands over the picture.
    QImage finish();

    // One line of text in a box, aligned by flags.
    void text(const QRectF& box, const QString& s, const QFont& f, int flags = Qt::AlignCenter,
              const QColor& colour = kInk);
    // A one-pixel frame just inside the picture's edges.
    void frame(const QColor& colour = kFrame);
    // A line with a filled head at `to`.
    void arrow(QPointF from, QPointF to, const QColor& colour, qreal width = 1.0, qreal head = 5.0);
    // A dimension between a and b: a thin line with heads at both ends and a letter beside it.
    void dimension(QPointF a, QPointF b, const QString& label, QPointF labelAt);
    // A small filled square marking a picked point.
    void mark(QPointF at, const QColor& colour = kTool, qreal half = 2.0);
    // The arrow-shaped mouse pointer with its tip at `tip`.
    void pointer(QPointF tip);

private:
    QImage image_;
    QPainter painter_;
};

// One picture file of the data folder and the drawing that makes it.
struct Picture {
    QString name;
    std::function<QImage()> draw;
};

std::vector<Picture> optionPictures();
std::vector<Picture> configurationPictures();
std::vector<Picture> configurationPagePictures();
std::vector<Picture> wizardPictures();
std::vector<Picture> swatchPictures();

// The program's logo at a square size (16, 32, 48 ...), with transparency.
QImage logo(int size);

// Writes a Windows icon file holding the images in order (the first is the one readers take).
bool writeIcon(const QString& path, const std::vector<QImage>& images);

} // namespace datagen
