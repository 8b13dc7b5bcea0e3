// Pictures: bitmaps, icons and JPEG files read (and bitmaps written), file and format errors,
// damaged JPEG data, resizing a bitmap, and the picture that picks its kind by extension.
// Every fixture file is made by the test in its own temporary folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "vcl/graphics.h"
#include "vcl/qtbridge.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Stream buffer iterators copy the bytes unchanged, without skipping white space. A file that
// cannot be opened gives an empty vector.
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening for output truncates the file, so a shorter picture written under the same name leaves
// no tail of the longer one.
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture of 8 x 8 blocks of flat colour, so that JPEG keeps the colours nearly exact.
QRgb blockColour(int x, int y) {
    // The pixel (20, 12) lies in block (2, 1) and gets red 160, green 120 and blue 200. qRgb keeps
    // only the low 8 bits of each channel, so red wraps from x = 32 and green from y = 24; the
    // pictures whose colours are compared stay within 32 x 24.
    const int bx = x / 8;
    const int by = y / 8;
    return qRgb(40 + 60 * bx, 30 + 90 * by, 200 - 50 * ((bx + by) % 3));
}

QImage blockImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.setPixel(x, y, blockColour(x, y));
        }
    }
    return img;
}

// Writes a JPEG with libjpeg itself (quality 100, no chroma subsampling).
void writeJpeg(const std::string& path, const QImage& img, bool gray) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors through it. The standard one ends the program on a fatal error, so no return codes
    // are checked below.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(img.width());
    cinfo.image_height = JDIMENSION(img.height());
    // The component count and colour space must be set before jpeg_set_defaults, which chooses the
    // file's own colour space from them.
    cinfo.input_components = gray ? 1 : 3;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // The defaults store colour at half resolution in both directions, which would blend
    // neighbouring blocks at their edges. The factors are overridden after jpeg_set_defaults
    // because that call would overwrite them.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(img.width()) * (gray ? 1 : 3));
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (gray) {
                row[size_t(x)] = static_cast<unsigned char>(qGray(p));
            } else {
                row[size_t(3 * x)] = static_cast<unsigned char>(qRed(p));
                row[size_t(3 * x + 1)] = static_cast<unsigned char>(qGreen(p));
                row[size_t(3 * x + 2)] = static_cast<unsigned char>(qBlue(p));
            }
        }
        // libjpeg takes an array of row pointers; with one row per call, the address of a single
        // pointer serves as that array.
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Finishing writes out what is still buffered together with the end marker, so it must come
    // before fclose.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// Reads the graphic's image through the Qt bridge and not through a canvas, so one helper serves
// bitmaps and JPEG pictures alike.
TColor pixelOf(TGraphic& g, int x, int y) {
    const QRgb p = vcl::graphicImage(&g)->pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// The tolerance is per channel and inclusive, so 0 asks for an exact match; alpha is not compared.
bool near(TColor a, QRgb b, int tolerance) {
    return std::abs(GetRValue(a) - qRed(b)) <= tolerance &&
           std::abs(GetGValue(a) - qGreen(b)) <= tolerance &&
           std::abs(GetBValue(a) - qBlue(b)) <= tolerance;
}

// Where the SOF0 frame header's fields start (precision byte), or 0.
size_t frameHeader(const Bytes& b) {
    // The marker's two bytes are followed by a two-byte length, so the precision byte is at i + 4,
    // the height at i + 5 and i + 6, and the width at i + 7 and i + 8. The loop bound keeps all of
    // them inside the data. A hit is at least 4, so 0 can only mean not found.
    for (size_t i = 0; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            return i + 4;
        }
    }
    return 0;
}

// Where the entropy-coded data of the first scan starts, or 0.
size_t scanData(const Bytes& b) {
    for (size_t i = 0; i + 3 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            // The segment length is big-endian and counts its own two bytes but not the marker. A
            // three-component scan header has length 12, so its data starts at i + 14.
            return i + 2 + ((size_t(b[i + 2]) << 8) | b[i + 3]);
        }
    }
    return 0;
}

// ---- JPEG

TEST(Jpeg, DecodesColourAndGreyPictures) {
    const QImage src = blockImage(32, 24);
    writeJpeg("colour.jpg", src, false);
    writeJpeg("grey.jpg", src, true);

    TJPEGImage jpg;
    jpg.LoadFromFile("colour.jpg");
    ASSERT_EQ(jpg.Width(), 32);
    ASSERT_EQ(jpg.Height(), 24);
    // Steps of 3 from 1 land in every 8 x 8 block at least twice in each direction. The tolerance
    // of 6 allows for the rounding of a lossy format.
    for (int y = 1; y < 24; y += 3) {
        for (int x = 1; x < 32; x += 3) {
            EXPECT_TRUE(near(pixelOf(jpg, x, y), src.pixel(x, y), 6)) << x << "," << y;
        }
    }

    TJPEGImage grey;
    grey.LoadFromFile("grey.jpg");
    // The source pixel here is (160, 120, 200), for which qGray gives 146. The three channels must
    // agree exactly, while the level may be off by 4.
    const TColor g = pixelOf(grey, 20, 12);
    EXPECT_EQ(GetRValue(g), GetGValue(g));
    EXPECT_EQ(GetGValue(g), GetBValue(g));
    EXPECT_NEAR(GetRValue(g), qGray(src.pixel(20, 12)), 4);
}

TEST(Jpeg, DamagedDataRaisesInvalidGraphicAndKeepsThePicture) {
    writeJpeg("good.jpg", blockImage(64, 48), false);
    const Bytes good = readBytes("good.jpg");
    const size_t sof = frameHeader(good);
    const size_t scan = scanData(good);
    ASSERT_GT(sof, 0u);
    ASSERT_GT(scan, 0u);

    // Each case builds its own damaged copy when it is run, so the good bytes are never altered.
    // The edits rely on both offsets having been found, which the assertions above make sure of.
    struct Damage {
        const char* name;
        std::function<Bytes()> make;
    };
    const Damage cases[] = {
        {"empty file", [] { return Bytes(); }},
        {"not a JPEG", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }},
        {"cut inside the header", [&] { return Bytes(good.begin(), good.begin() + 20); }},
        {"cut in the middle of the picture",
         [&] { return Bytes(good.begin(), good.begin() + long(good.size() / 2)); }},
        {"cut before the end marker", [&] { return Bytes(good.begin(), good.end() - 40); }},
        {"end marker inside the scan",
         [&] {
             // FF D9 is the end-of-image marker. Placed 30 bytes into the coded data, it ends the
             // picture long before its 48 rows are complete.
             Bytes b = good;
             b[scan + 30] = 0xFF;
             b[scan + 31] = 0xD9;
             return b;
         }},
        {"bad sample precision",
         [&] {
             // Baseline JPEG has 8 bits per sample, so a precision of 7 makes the frame header
             // invalid.
             Bytes b = good;
             b[sof] = 7;
             return b;
         }},
        {"huge size in the frame header",
         [&] {
             Bytes b = good;
             // Height comes before width, each with its high byte first: 0xEA60 is 234 * 256 + 96
             // = 60000.
             b[sof + 1] = 0xEA; // 60000 x 60000
             b[sof + 2] = 0x60;
             b[sof + 3] = 0xEA;
             b[sof + 4] = 0x60;
             return b;
         }},
        {"zero width",
         [&] {
             // Only the two width bytes are cleared, so the height stays at a valid 48.
             Bytes b = good;
             b[sof + 3] = 0;
             b[sof + 4] = 0;
             return b;
         }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        writeBytes("bad.jpg", d.make());
        TJPEGImage jpg;
        // The good picture is loaded first so that the failed load has something to lose; its 64 x
        // 48 must still be there afterwards.
        jpg.LoadFromFile("good.jpg");
        EXPECT_THROW(jpg.LoadFromFile("bad.jpg"), EInvalidGraphic);
        EXPECT_EQ(jpg.Width(), 64);
        EXPECT_EQ(jpg.Height(), 48);
    }
}

// ---- missing files and wrong formats

TEST(Pictures, MissingFileRaisesFileErrorNamingTheFile) {
    // A folder with a bitmap's name exists but cannot be read as a file, and must be reported just
    // like a missing path.
    std::filesystem::create_directory("folder.bmp");
    for (const std::string& path :
         {std::string("nowhere/missing.bmp"), std::string("folder.bmp")}) {
        SCOPED_TRACE(path);
        TBitmap bmp;
        TIcon icon;
        TJPEGImage jpg;
        TPicture picture;
        const std::vector<std::function<void()>> loads = {
            [&] { bmp.LoadFromFile(path); },
            [&] { icon.LoadFromFile(path); },
            [&] { jpg.LoadFromFile(path); },
            [&] { picture.LoadFromFile(path); },
        };
        for (const auto& load : loads) {
            // A plain EXPECT_THROW would check only the type; here the message must also hold the
            // path in double quotes.
            try {
                load();
                ADD_FAILURE() << "no exception";
            } catch (const EFOpenError& e) {
                EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(Pictures, EachKindRefusesOtherFormatsAndBrokenFiles) {
    blockImage(16, 16).save("picture.png", "PNG");
    blockImage(16, 16).save("picture.bmp", "BMP");
    Bytes bmp = readBytes("picture.bmp");
    // The first half keeps the whole header, so the file looks like a bitmap until its pixel rows
    // run out.
    writeBytes("cut.bmp", Bytes(bmp.begin(), bmp.begin() + long(bmp.size() / 2)));
    writeBytes("text.bmp", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    // A bitmap header claiming 100000 x 100000 pixels: refused before any pixel is read.
    Bytes huge = Bytes(bmp.begin(), bmp.begin() + 54);
    // Writes the lowest byte first, as BMP headers store numbers: 100000 is 0x000186A0 and becomes
    // A0 86 01 00.
    const auto put32 = [&huge](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            huge[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    // The 54 bytes are a 14-byte file header and a 40-byte info header; width is at offset 18 and
    // height at 22.
    put32(18, 100000);
    put32(22, 100000);
    writeBytes("huge.bmp", huge);

    struct Case {
        const char* file;
        std::function<TGraphic*()> make;
    };
    const Case cases[] = {
        {"picture.png", [] { return new TBitmap; }},    {"cut.bmp", [] { return new TBitmap; }},
        {"text.bmp", [] { return new TBitmap; }},       {"huge.bmp", [] { return new TBitmap; }},
        {"picture.bmp", [] { return new TIcon; }},      {"picture.png", [] { return new TIcon; }},
        {"picture.bmp", [] { return new TJPEGImage; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The factory returns a new object that this pointer owns, so it is freed even when an
        // expectation fails. A refused load must leave it empty.
        std::unique_ptr<TGraphic> g(c.make());
        EXPECT_THROW(g->LoadFromFile(c.file), EInvalidGraphic);
        EXPECT_TRUE(g->Empty());
    }
}

// ---- bitmaps

TEST(Bitmaps, LoadsSavesAndKeepsPixels) {
    // BMP rows are padded to a multiple of 4 bytes. At 24 bits a row of 23 pixels takes 69 bytes
    // plus 3 of padding, so a reader that ignores the padding would skew the picture.
    const QImage src = blockImage(23, 17);
    ASSERT_TRUE(src.save("in.bmp", "BMP"));
    QImage indexed = src.convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(indexed.save("indexed.bmp", "BMP"));

    TBitmap bmp;
    bmp.LoadFromFile("in.bmp");
    ASSERT_EQ(bmp.Width(), 23);
    ASSERT_EQ(bmp.Height(), 17);
    // Two opposite corners and an inner pixel are read both through the canvas and from the image,
    // which must agree with each other and match the source exactly.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{22, 16}, std::pair{9, 12}}) {
        EXPECT_EQ(TColor(bmp.Canvas->Pixels[x][y]), pixelOf(bmp, x, y));
        EXPECT_TRUE(near(bmp.Canvas->Pixels[x][y], src.pixel(x, y), 0));
    }
    bmp.Canvas->Pixels[3][3] = clRed;
    bmp.SaveToFile("out.bmp");
    TBitmap again;
    again.LoadFromFile("out.bmp");
    EXPECT_EQ(TColor(again.Canvas->Pixels[3][3]), clRed);
    EXPECT_TRUE(near(again.Canvas->Pixels[22][16], src.pixel(22, 16), 0));

    // An 8-bit picture is drawn into like any other.
    TBitmap eight;
    eight.LoadFromFile("indexed.bmp");
    // The expected colour comes from the indexed picture and not from src, because reducing to a
    // palette may already have changed it.
    const QRgb before = indexed.pixel(5, 5);
    EXPECT_TRUE(near(eight.Canvas->Pixels[5][5], before, 0));
    eight.Canvas->MoveTo(0, 1);
    // LineTo leaves out its end point, so 23, one past the last column, makes the line cover all
    // of row 1. The pixel at (5, 5) must not be touched by it.
    eight.Canvas->LineTo(23, 1);
    EXPECT_EQ(TColor(eight.Canvas->Pixels[10][1]), clBlack);
    EXPECT_TRUE(near(eight.Canvas->Pixels[5][5], before, 0));
}

TEST(Bitmaps, ResizingKeepsTheTopLeftAndWhitensTheRest) {
    TBitmap bmp;
    EXPECT_TRUE(bmp.Empty());
    bmp.Width = 4; // the height follows later: the width is kept meanwhile
    EXPECT_TRUE(bmp.Empty());
    bmp.Height = 3;
    EXPECT_FALSE(bmp.Empty());
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[3][2]), clWhite);
    bmp.Canvas->Pixels[1][1] = clRed;
    bmp.Canvas->Pixels[3][2] = clBlue;
    // Widening from 4 to 6 adds columns 4 and 5, which must be white, while both coloured pixels
    // stay where they were.
    bmp.Width = 6;
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[1][1]), clRed);
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[3][2]), clBlue);
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[5][2]), clWhite);
    // Cutting the height to 2 drops row 2 and the blue pixel with it; the red one in row 1 stays.
    bmp.Height = 2;
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[1][1]), clRed);
    EXPECT_EQ(bmp.Canvas->ImageHeight(), 2);
    // A width of 0 empties the bitmap and discards its pixels, so widening it again gives a white
    // (1, 1) and does not bring the red back.
    bmp.Width = 0;
    EXPECT_TRUE(bmp.Empty());
    bmp.Width = 3;
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[1][1]), clWhite);
}

// ---- icons

TEST(Icons, LoadWithTransparencyThatDrawKeeps) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // The left half stays transparent and the right half becomes opaque red, so one drawing shows
    // both cases.
    for (int y = 0; y < 16; ++y) {
        for (int x = 8; x < 16; ++x) {
            icon.setPixel(x, y, qRgba(255, 0, 0, 255));
        }
    }
    QImageWriter writer("logo.ico", "ico");
    // Writing icons needs an optional Qt plugin; without it there is no fixture to load, so the
    // test is skipped and does not fail.
    if (!writer.canWrite()) {
        GTEST_SKIP() << "Qt's icon plugin is not installed";
    }
    ASSERT_TRUE(writer.write(icon));

    TIcon ico;
    ico.LoadFromFile("logo.ico");
    EXPECT_EQ(ico.Width(), 16);
    EXPECT_EQ(ico.Height(), 16);
    TBitmap back;
    back.Width = 20;
    back.Height = 20;
    back.Canvas->Brush->Color = clYellow;
    back.Canvas->FillRect(Rect(0, 0, 20, 20));
    // Drawn at (2, 2), the icon's transparent pixel (2, 2) falls on (4, 4) and leaves the yellow,
    // while its red pixel (10, 10) falls on (12, 12).
    back.Canvas->Draw(2, 2, &ico);
    EXPECT_EQ(TColor(back.Canvas->Pixels[4][4]), clYellow);
    EXPECT_EQ(TColor(back.Canvas->Pixels[12][12]), clRed);
}

// ---- the picture of an image control

TEST(Picture, PicksTheKindByExtension) {
    const QImage src = blockImage(16, 8);
    // The extensions are in mixed case on purpose: the choice of kind must not depend on case. The
    // format is passed to Qt separately.
    src.save("a.BMP", "BMP");
    writeJpeg("b.Jpg", src, false);
    writeJpeg("c.jpeg", src, false);
    // Remembers whether the icon could be written, so that only the icon step is left out when the
    // plugin is absent.
    const bool icons = QImageWriter("d.ICO", "ico").write(src);

    TPicture picture;
    int changes = 0;
    picture.OnChange = [&changes](TObject*) { ++changes; };

    picture.LoadFromFile("a.BMP");
    EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    picture.LoadFromFile("b.Jpg");
    EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
    picture.LoadFromFile("c.jpeg");
    EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Graphic()->Width(), 16);
    EXPECT_EQ(changes, 3);
    if (icons) {
        picture.LoadFromFile("d.ICO");
        EXPECT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
        EXPECT_EQ(changes, 4);
        // Goes back to a JPEG so that the picture is of the same kind below whether or not the
        // icon step ran. This load may raise the count too, which is why the count is taken
        // afterwards.
        picture.LoadFromFile("c.jpeg");
    }
    const int before = changes;

    // Errors leave the picture as it was.
    src.save("e.png", "PNG");
    // Three ways to fail: an existing file whose extension has no picture kind, a missing file,
    // and a JPEG that breaks off after three bytes. None may replace the graphic or fire OnChange.
    EXPECT_THROW(picture.LoadFromFile("e.png"), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromFile("missing.jpg"), EFOpenError);
    writeBytes("broken.jpg", Bytes{0xFF, 0xD8, 0xFF});
    EXPECT_THROW(picture.LoadFromFile("broken.jpg"), EInvalidGraphic);
    EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
    EXPECT_EQ(changes, before);
}

TEST(Picture, AssignCopiesAndBitmapConverts) {
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&changes](TObject*) { ++changes; };

    TBitmap source;
    source.Width = 5;
    source.Height = 5;
    source.Canvas->Pixels[2][2] = clRed;
    picture.Assign(&source);
    EXPECT_EQ(changes, 1);
    source.Canvas->Pixels[2][2] = clBlue; // the picture holds its own copy
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(pixelOf(*picture.Graphic(), 2, 2), clRed);
    // Assigning null clears the graphic, and that counts as a change as well.
    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(changes, 2);

    writeJpeg("swatch.jpg", blockImage(16, 16), false);
    picture.LoadFromFile("swatch.jpg");
    changes = 0;
    // Asking for the bitmap of a JPEG picture converts it in place: the result becomes the
    // picture's own graphic, so a second call returns the same object and does not convert again.
    TBitmap* bmp = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), bmp);
    EXPECT_EQ(bmp->Width(), 16);
    EXPECT_TRUE(near(bmp->Canvas->Pixels[12][3], blockColour(12, 3), 6));
    EXPECT_EQ(picture.Bitmap(), bmp); // already a bitmap
    // Taken as a new starting point, so the test does not prescribe how many notifications the
    // conversion itself sends.
    const int afterConversion = changes;
    bmp->Canvas->Pixels[0][0] = clBlack; // drawing on the picture's bitmap changes the picture
    EXPECT_EQ(changes, afterConversion + 1);

    TPicture empty;
    // A picture without a graphic still hands out a bitmap, an empty one, and not a null pointer.
    EXPECT_TRUE(empty.Bitmap()->Empty());
}

} // namespace
