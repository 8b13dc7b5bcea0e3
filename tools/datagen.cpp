// mivelta_datagen: draws the pictures the program loads from its data folder, and the desktop
// icon. Usage: mivelta_datagen --data DIR --icons DIR NAME...; the names are the files the build
// expects, and they must match the pictures this program knows, so the two lists cannot drift.
#include "generatorlog.h"
#include "sketch.h"

#include <cstdio>
#include <map>
#include <set>

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace {

using datagen::Picture;

int fail(const QString& message) {
    return generatorlog::fail("mivelta_datagen", message);
}

// Writes one picture in the format its extension names, replacing the file only when complete.
bool save(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QString ext = path.section('.', -1);
    QImageWriter writer(&file, ext == "JPG" ? "jpeg" : ext.toLower().toLatin1());
    if (ext == "JPG") {
        writer.setQuality(95);
    }
    return writer.write(image) && file.commit();
}

// Reads the file back as the program will, to catch a writer that produced something else.
bool readsBack(const QString& path, QSize expected) {
    QImageReader reader(path);
    const QImage back = reader.read();
    return !back.isNull() && back.size() == expected;
}

} // namespace

int main(int argc, char** argv) {
    generatorlog::prepare();
    QGuiApplication app(argc, argv);
    QString dataDir, iconDir;
    std::set<QString> wanted;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else if (args[i] == "--icons" && i + 1 < args.size()) {
            iconDir = args[++i];
        } else {
            wanted.insert(args[i]);
        }
    }
    if (dataDir.isEmpty() || iconDir.isEmpty()) {
        return fail("usage: mivelta_datagen --data DIR --icons DIR NAME...");
    }
    const QFontInfo info(datagen::font(12));
    if (!info.family().startsWith("DejaVu")) {
        return fail("the DejaVu fonts are missing (got \"" + info.family() + "\")");
    }

    std::map<QString, std::function<QImage()>> known;
    for (const auto& group : {datagen::optionPictures(), datagen::configurationPictures(),
                              datagen::configurationPagePictures(), datagen::wizardPictures(),
                              datagen::swatchPictures()}) {
        for (const Picture& pic : group) {
            known[pic.name] = pic.draw;
        }
    }
    const QString icon = "mvlogo.ico";
    for (const QString& name : wanted) {
        if (name != icon && known.count(name) == 0) {
            return fail("no drawing for \"" + name + "\"");
        }
    }
    for (const auto& entry : known) {
        if (wanted.count(entry.first) == 0) {
            return fail("\"" + entry.first + "\" is drawn but the build does not list it");
        }
    }
    if (wanted.count(icon) == 0) {
        return fail("the build does not list \"" + icon + "\"");
    }

    if (!QDir().mkpath(dataDir)) {
        return fail("cannot create " + dataDir);
    }
    for (const auto& [name, draw] : known) {
        const QImage image = draw();
        const QString path = dataDir + "/" + name;
        if (!save(image, path) || !readsBack(path, image.size())) {
            return fail("cannot write " + path);
        }
    }
    // The window icon: 32 pixels first, the size the program shows.
    const QString iconPath = dataDir + "/" + icon;
    if (!datagen::writeIcon(iconPath, {datagen::logo(32), datagen::logo(16), datagen::logo(48)}) ||
        !readsBack(iconPath, QSize(32, 32))) {
        return fail("cannot write " + iconPath);
    }
    // The desktop's icon theme.
    for (int size : {32, 48}) {
        const QString dir = QString("%1/%2x%2/apps").arg(iconDir).arg(size);
        if (!QDir().mkpath(dir) || !save(datagen::logo(size), dir + "/mivelta.png")) {
            return fail("cannot write the desktop icon into " + dir);
        }
    }
    return 0;
}
