// mivelta_librarygen: writes the library drawings of the data folder with the program's own
// ".cad" writer, so every file carries the checksum the program tests: the text glyphs
// chr32.cad to chr126.cad of the Outline and Verdana fonts (from two Hershey fonts), with the
// fonts' acknowledgement beside them, and the symbols and the drawing template.
// Usage: mivelta_librarygen --hershey DIR --library DIR
#include "librarydrawings.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/cadwriter.h"
#include "model/objectrecord.h"
#include "model/unitconv.h"

namespace {

namespace fs = std::filesystem;

constexpr double UnitsPerCm = 5669.29133858;
constexpr int32_t FullTurn = 1296000;

// The acknowledgement the Hershey fonts' licence asks to ship with any data made from them.
constexpr char Acknowledgement[] =
    "The text glyphs of this folder are made from the Hershey Fonts.\n"
    "\n"
    "- The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the\n"
    "  U. S. National Bureau of Standards.\n"
    "- The format of the Font data in this distribution was originally created by\n"
    "  James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821\n"
    "  (mit-eddie!ci-dandelion!hurt)\n";

int32_t mu(double cm) {
    return RoundHalfAway(cm * UnitsPerCm);
}

ObjectRecord lineRecord(const library::Segment& s) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = mu(s.from.x);
    r.y1 = mu(s.from.y);
    r.x2 = mu(s.to.x);
    r.y2 = mu(s.to.y);
    return r;
}

ObjectRecord circleRecord(const library::Circle& c) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = mu(c.centre.x);
    r.y3 = mu(c.centre.y);
    r.radius = mu(c.radius);
    r.angle1 = 0;
    r.angle2 = FullTurn;
    r.x1 = r.x2 = r.x3 + r.radius;
    r.y1 = r.y2 = r.y3;
    return r;
}

// The drawing as a project; a routed drawing's segments are also its rout sequence, in order.
CadProject projectOf(const library::Drawing& d) {
    CadProject p;
    p.hasheader = true;
    p.header.materialcode = 1;
    p.header.workwidth = 58.7;
    p.header.workheight = 38.4;
    for (const library::Segment& s : d.segments) {
        p.objects.push_back(lineRecord(s));
        if (d.routed) {
            p.routindexes.push_back(static_cast<int32_t>(p.routs.size()));
            p.routs.push_back(lineRecord(s));
        } else {
            p.routindexes.push_back(-1);
        }
    }
    for (const library::Circle& c : d.circles) {
        p.objects.push_back(circleRecord(c));
        p.routindexes.push_back(-1);
    }
    return p;
}

void write(const fs::path& path, const library::Drawing& d) {
    fs::create_directories(path.parent_path());
    const CadWriteResult result = writeCadProject(path.string(), projectOf(d), -1);
    if (!result.ok()) {
        throw std::runtime_error("cannot write " + path.string() + ": " +
                                 cadWriteErrorText(result.error));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string hershey;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--hershey") {
            hershey = argv[i + 1];
        } else if (option == "--library") {
            out = argv[i + 1];
        }
    }
    if (hershey.empty() || out.empty()) {
        std::fprintf(stderr, "usage: mivelta_librarygen --hershey DIR --library DIR\n");
        return 1;
    }
    try {
        for (const library::Font& font : library::textFonts()) {
            const fs::path folder = fs::path(out) / font.folder;
            const auto glyphs = library::fittedGlyphs(hershey + "/" + font.jhf, font);
            for (size_t k = 0; k < glyphs.size(); ++k) {
                write(folder / ("chr" + std::to_string(32 + k) + ".cad"), glyphs[k]);
            }
            std::ofstream ack(folder / "hershey_acknowledgement.txt");
            ack << Acknowledgement;
            if (!ack.flush()) {
                throw std::runtime_error("cannot write the acknowledgement in " + folder.string());
            }
        }
        for (const library::NamedDrawing& n : library::symbolDrawings()) {
            write(fs::path(out) / n.path, n.drawing);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mivelta_librarygen: %s\n", e.what());
        return 1;
    }
    return 0;
}
