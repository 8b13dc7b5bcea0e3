// The program's logo (an "M" cut as a tool path on a navy tile) and the Windows icon file that
// holds it at several sizes.
#include "sketch.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainterPath>

namespace datagen {

QImage logo(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double k = size;
    QLinearGradient tile(0, 0, 0, k);
    tile.setColorAt(0, QColor(40, 80, 170));
    tile.setColorAt(1, QColor(10, 30, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, k - 1, k - 1), k * 0.18, k * 0.18);
    QPainterPath m(QPointF(0.22 * k, 0.78 * k));
    m.lineTo(0.22 * k, 0.24 * k);
    m.lineTo(0.50 * k, 0.58 * k);
    m.lineTo(0.78 * k, 0.24 * k);
    m.lineTo(0.78 * k, 0.70 * k);
    p.setPen(QPen(Qt::white, k * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m);
    // The cutter at the end of the path.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 40, 40));
    p.drawEllipse(QPointF(0.78 * k, 0.78 * k), k * 0.11, k * 0.11);
    p.end();
    return img;
}

namespace {

uint32_t le32(const QByteArray& b, int at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

void put16(QByteArray& b, uint16_t v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, uint32_t v) {
    put16(b, uint16_t(v & 0xffff));
    put16(b, uint16_t(v >> 16));
}

} // namespace

bool writeIcon(const QString& path, const std::vector<QImage>& images) {
    // Qt's icon writer makes one-image files; their directory entries and payloads are joined
    // into one file with an entry per size.
    constexpr int kHeader = 6, kEntry = 16;
    std::vector<QByteArray> entries, payloads;
    for (const QImage& img : images) {
        QByteArray single;
        QBuffer buffer(&single);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        if (!writer.write(img) || single.size() < kHeader + kEntry) {
            return false;
        }
        const uint32_t size = le32(single, kHeader + 8);
        const uint32_t offset = le32(single, kHeader + 12);
        if (offset + size > uint32_t(single.size())) {
            return false;
        }
        entries.push_back(single.mid(kHeader, 8)); // size, colours, planes, bits
        payloads.push_back(single.mid(int(offset), int(size)));
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, uint16_t(images.size()));
    uint32_t offset = kHeader + kEntry * uint32_t(images.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        out.append(entries[i]);
        put32(out, uint32_t(payloads[i].size()));
        put32(out, offset);
        offset += uint32_t(payloads[i].size());
    }
    for (const QByteArray& payload : payloads) {
        out.append(payload);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.flush();
}

} // namespace datagen
