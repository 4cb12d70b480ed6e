// Reads back what a print job wrote to a PDF file, through poppler's
// pdftotext (word boxes) and pdftoppm (a rendering), for the printing tests.
#pragma once

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <utility>

namespace vorkelan::test {

inline constexpr double kPtPerMm = 72 / 25.4;

struct PdfWord {
    int page = 0;  // 0-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the paper's top-left corner
    QString text;
};

// One printed line: its words left to right.
struct PdfLine {
    int page = 0;
    double yMin = 0;
    double xMin = 0;
    QString text;  // words joined by one space
};

struct PdfText {
    QList<QSizeF> pages;  // paper sizes in points
    QList<PdfWord> words;

    QList<PdfLine> lines() const
    {
        std::map<std::pair<int, long>, QList<PdfWord>> byLine;  // keyed by page and top to 0.1 pt
        for (const PdfWord& w : words) byLine[{w.page, std::lround(w.yMin * 10)}].append(w);
        QList<PdfLine> out;
        for (auto& [key, ws] : byLine) {
            std::sort(ws.begin(), ws.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
            QStringList texts;
            for (const PdfWord& w : ws) texts << w.text;
            out.append({key.first, ws.front().yMin, ws.front().xMin, texts.join(' ')});
        }
        return out;
    }
};

inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline PdfText readPdfText(const QString& pdf)
{
    PdfText out;
    const QString xml = runTool("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (const QString& line : xml.split('\n')) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            out.pages.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        } else if (const auto w = wordRe.match(line); w.hasMatch() && !out.pages.isEmpty()) {
            out.words.append({int(out.pages.size()) - 1, w.captured(1).toDouble(), w.captured(2).toDouble(),
                              w.captured(3).toDouble(), w.captured(4).toDouble(), w.captured(5)});
        }
    }
    return out;
}

// Bounding box of the dark pixels on the first page rendered at 254 pixels
// per inch (10 pixels per millimetre); null when the page is blank.
inline QRect darkAreaAt10PxPerMm(const QString& pdf, const QString& scratchBase)
{
    runTool("pdftoppm", {"-r", "254", "-gray", "-singlefile", "-f", "1", "-l", "1", pdf, scratchBase});
    QFile f(scratchBase + ".pgm");
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    // Binary PGM: "P5", width, height, maximum value, one whitespace, pixels.
    int pos = 0, fields[3] = {0, 0, 0};
    auto skipSpace = [&] { while (pos < data.size() && QChar(data[pos]).isSpace()) ++pos; };
    if (!data.startsWith("P5")) return {};
    pos = 2;
    for (int& field : fields) {
        skipSpace();
        while (pos < data.size() && QChar(data[pos]).isDigit()) field = field * 10 + (data[pos++] - '0');
    }
    ++pos;
    const int w = fields[0], h = fields[1];
    QRect box;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (static_cast<unsigned char>(data[pos + y * w + x]) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace vorkelan::test
