// The import report's text and file, and the origin offset over the drawing and the rout
// sequence.
#include "files/gcodereport.h"

#include <cctype>

#include "interaction/placement.h"

namespace {

// GCodeReportText finds the "%s" by search and puts the path there, not through printf, so other
// percent signs would stay plain text. The text must keep one "%s": the splice does not check that
// it was found.
const char* const ReportHead =
    "Mivelta Report for Imported G-Code file :\n"
    "%s"
    "\n\nA marking is placed before each g-code line. The meaning of the marking is as "
    "follow:\n\n"
    "------   =  This g-code block do not translate into a construction element.\n"
    "LINEAR   =  This linear interpolation g-code block translates into a linear construction "
    "element.\n"
    "ARC CW   =  This clock wise interpolation g-code block translates into an arc construction "
    "element.\n"
    "ARC CCW  =  This counter clock wise interpolation g-code block translates into an arc "
    "construction element.\n"
    "****LIN  =  This duplicate linear interpolation g-code block do not translate into a "
    "construction element.\n"
    "****ACW  =  This duplicate clock wise interpolation g-code block do not translate into a "
    "construction element.\n"
    "***ACCW  =  This duplicate counter clock wise interpolation g-code block do not translate "
    "into a construction element.\n\n";

// The check and the shift both pick records by this test, so a kind added here is range-checked
// before it is moved.
bool moves(const ObjectRecord& r) {
    return r.objtype == ObjLine || r.objtype == ObjCircle || r.objtype == ObjPoint;
}

bool staysInRange(const ObjectRecord* records, int32_t count, int64_t dx, int64_t dy) {
    for (int32_t k = 0; k < count; ++k) {
        if (moves(records[k]) && !ShiftStaysInRange(records[k], dx, dy)) {
            return false;
        }
    }
    return true;
}

void shiftAll(ObjectRecord* records, int32_t count, int64_t dx, int64_t dy) {
    for (int32_t k = 0; k < count; ++k) {
        if (moves(records[k])) {
            ShiftRecord(records[k], dx, dy);
        }
    }
}

} // namespace

// Each mark is padded with blanks to eight characters, so the G-code behind it starts in the same
// column on every line.
const char* GCodeReportMark(GCodeLineMark mark) {
    switch (mark) {
    case GCodeLineMark::LineKept:
        return "LINEAR  ";
    case GCodeLineMark::LineDuplicate:
        return "****LIN ";
    case GCodeLineMark::CwKept:
        return "ARC CW  ";
    case GCodeLineMark::CwDuplicate:
        return "****ACW ";
    case GCodeLineMark::CcwKept:
        return "ARC CCW ";
    case GCodeLineMark::CcwDuplicate:
        return "***ACCW ";
    case GCodeLineMark::None:
        break;
    }
    return "------- ";
}

std::string GCodeReportText(const std::string& gcodepath, const GCodeLineTable& table) {
    const std::string head = ReportHead;
    const std::size_t at = head.find("%s");
    std::string text = head.substr(0, at) + gcodepath + head.substr(at + 2);
    // This is the cursor the scanner splits the text with, and the scanner pushes one mark per
    // line, so the line at `index` owns marks[index] as long as the table holds the scanned text.
    GCodeLineCursor cursor(table.text);
    std::size_t index = 0;
    for (std::string_view line; cursor.next(line); ++index) {
        const GCodeLineMark mark =
            index < table.marks.size() ? table.marks[index] : GCodeLineMark::None;
        text += GCodeReportMark(mark);
        // The file's CR LF line ends are read as text: the report ends its lines with "\n".
        if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") {
            // "G1 X5\r\n" has seven characters: five are kept and a single "\n" follows. A "\r"
            // that ends the last line without "\n" is copied as it is.
            line.remove_suffix(2);
            text.append(line.data(), line.size());
            text += '\n';
        } else {
            text.append(line.data(), line.size());
        }
    }
    return text;
}

std::string GCodeReportFileName(const std::string& chosen) {
    static const std::string Ext = ".txt";
    // The length test keeps the subtraction below from wrapping around on a name shorter than four
    // characters.
    if (chosen.size() >= Ext.size()) {
        bool same = true;
        for (std::size_t k = 0; k < Ext.size(); ++k) {
            const char c = chosen[chosen.size() - Ext.size() + k];
            // "part.TXT" passes and is returned unchanged, while "part.nc" becomes "part.nc.txt".
            // The cast is needed because tolower is undefined for negative char values other than
            // EOF.
            same = same && std::tolower(static_cast<unsigned char>(c)) == Ext[k];
        }
        if (same) {
            return chosen;
        }
    }
    return chosen + Ext;
}

bool WriteGCodeReport(const std::string& path, const std::string& text) {
    SafeFile file(path);
    if (!file.isOpen()) {
        return false;
    }
    file.write(text);
    // The result of write() is not looked at here; commit() alone decides what the caller is told.
    return file.commit();
}

bool OffsetImportedObjects(ObjectRecord* objects, int32_t count, ObjectRecord* routs,
                           int32_t routcount, int32_t dx, int32_t dy) {
    // Widened before the negation, since -(-2147483648) does not fit int32. With dx = 100, an x of
    // 250 becomes 150.
    const int64_t mx = -int64_t(dx);
    const int64_t my = -int64_t(dy);
    // Both arrays are checked before either is shifted, so a refusal cannot leave the drawing and
    // its rout sequence apart.
    if (!staysInRange(objects, count, mx, my) || !staysInRange(routs, routcount, mx, my)) {
        return false;
    }
    shiftAll(objects, count, mx, my);
    shiftAll(routs, routcount, mx, my);
    return true;
}
