// SPDX-License-Identifier: MIT
// The printout through a real spooler: a private CUPS scheduler of the test's own (configuration,
// socket, spool, logs and cache in a temporary directory, never the machine's), with a PDF queue as
// its default. The recipe is printed through the real command on the system's default printer as the
// program sees it, and the PDF is read back to find its text where the layout puts it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdlib>

#include "platform/qt_printer_device.h"
#include "tests/support/main_window_fixture.h"

namespace {

using namespace std::chrono_literals;

// The spooler works on its own: the test waits for it, up to these limits.
constexpr auto kSchedulerStartLimit = 30s;
constexpr auto kJobLimit = 120s;
// pdftotext gives positions in points, 72 to the inch, while the layout counts in device units, so
// the ratio of this to the printer's resolution turns one into the other.
constexpr double kPointsPerInch = 72.0;
// Half a point leaves room for rounding between units and fonts. At 600 units to the inch it is
// about 4 units, far less than a line, so a line in the wrong place still fails.
constexpr double kTolerancePoints = 0.5;

// A4 with a margin of 36 points on each side: 595 - 559 and 842 - 806 are both 36. The test needs
// margins that are not zero. The cupsFilter2 line names "-" as the filter, so a PDF reaches the
// device without a driver's program in between.
const char* const kPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF)"
*ModelName: "Test PDF"
*ShortNickName: "Test PDF"
*NickName: "Test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "36 36 559 806"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

// True only when every byte was taken. The count is compared in UTF-8 bytes, since a string can
// have fewer characters than bytes. The file closes on return, before cupsd is started on it.
bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Given a list of directories, findExecutable searches these and not PATH, so cupsd is found in an
// sbin directory that a user's PATH may lack. An empty result means not installed.
QString FindProgram(const QString& name) {
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// A CUPS scheduler of the test's own, listening on a socket in its directory.
class PrivateCups {
public:
    // Only keeps the path; nothing runs until Start().
    explicit PrivateCups(const QString& cupsd) : Cupsd(cupsd) {}
    // Stops the scheduler before the members are destroyed: politely first, by force after ten
    // seconds. After a Start() that failed before launching anything there is nothing to stop.
    ~PrivateCups() {
        if (Scheduler.state() != QProcess::NotRunning) {
            Scheduler.terminate();
            if (!Scheduler.waitForFinished(10000)) {
                Scheduler.kill();
                Scheduler.waitForFinished(10000);
            }
        }
    }

    // An absolute path. The same value serves as the Listen address and as CUPS_SERVER, where a
    // leading slash makes the CUPS library use a local socket instead of a host name.
    QString Socket() const { return Dir.filePath("cups.sock"); }
    QString Output() const { return Dir.filePath("printout.pdf"); }
    QString ErrorLog() const { return Dir.filePath("log/error_log"); }

    // Writes the configuration with a PDF queue "zestory-pdf" as the default and starts the scheduler.
    bool Start(std::string& problem) {
        if (!Dir.isValid()) return Fail(problem, "no temporary directory");
        // The scheduler's filters run under their own account: they must reach the spool.
        QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QDir root(Dir.path());
        // mkpath makes the parents as well, so "conf/ppd" also gives the conf directory that the
        // configuration files go into.
        for (const char* sub : {"conf/ppd", "spool/tmp", "cache", "state", "log"})
            if (!root.mkpath(sub)) return Fail(problem, std::string("cannot make ") + sub);
        const QString d = Dir.path();
        // The chain stops at the first file that cannot be written. FileDevice Yes is needed for
        // the file: device of the queue, which cupsd refuses by default. The PPD carries the
        // queue's name, which is how the scheduler finds it. With abort-job a failed job ends
        // instead of stopping the queue, so WaitForJobs() need not run to its limit.
        const bool written =
            WriteText(d + "/conf/cups-files.conf",
                      "ServerRoot " + d + "/conf\nRequestRoot " + d + "/spool\nTempDir " + d + "/spool/tmp\n" +
                          "CacheDir " + d + "/cache\nStateDir " + d + "/state\nServerBin /usr/lib/cups\n" +
                          "DataDir /usr/share/cups\nAccessLog " + d + "/log/access_log\nErrorLog " + ErrorLog() +
                          "\nPageLog " + d + "/log/page_log\nFileDevice Yes\nSystemGroup root\nSandboxing Relaxed\n") &&
            WriteText(d + "/conf/cupsd.conf",
                      "LogLevel warn\nListen " + Socket() +
                          "\nBrowsing No\nBrowseLocalProtocols none\nDefaultAuthType None\nWebInterface No\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n") &&
            WriteText(d + "/conf/ppd/zestory-pdf.ppd", kPpd) &&
            WriteText(d + "/conf/printers.conf",
                      "<DefaultPrinter zestory-pdf>\nInfo Zestory test PDF\nDeviceURI file://" + Output() +
                          "\nState Idle\nType 4\nAccepting Yes\nShared No\nJobSheets none none\n"
                          "OpPolicy default\nErrorPolicy abort-job\n</DefaultPrinter>\n");
        if (!written) return Fail(problem, "cannot write the configuration");
        Scheduler.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -f the scheduler stays in the foreground, so the process held here is the scheduler
        // itself. Without it cupsd would fork away and the destructor would have nothing to stop.
        Scheduler.start(Cupsd, {"-f", "-c", d + "/conf/cupsd.conf", "-s", d + "/conf/cups-files.conf"});
        if (!Scheduler.waitForStarted(10000)) return Fail(problem, "cupsd did not start");
        const auto deadline = std::chrono::steady_clock::now() + kSchedulerStartLimit;
        // A started process need not be listening yet, so lpstat asks over the socket until it
        // gets an answer.
        while (Lpstat({"-r"}).trimmed() != "scheduler is running") {
            if (Scheduler.state() == QProcess::NotRunning) return Fail(problem, "cupsd ended: " + Log());
            if (std::chrono::steady_clock::now() > deadline) return Fail(problem, "cupsd never answered: " + Log());
            QThread::msleep(50);
        }
        return true;
    }

    // Waits until the scheduler holds no unfinished job; false when the limit passed first.
    bool WaitForJobs() {
        const auto deadline = std::chrono::steady_clock::now() + kJobLimit;
        // -W has to come before -o to have an effect on it. Empty output says only that nothing is
        // pending, so the test goes on to ask for the completed jobs and to look for the file.
        while (!Lpstat({"-W", "not-completed", "-o"}).trimmed().isEmpty())
            if (std::chrono::steady_clock::now() > deadline) return false;
            else QThread::msleep(50);
        return true;
    }
    QString CompletedJobs() { return Lpstat({"-W", "completed", "-o"}); }

    // Read afresh at each call for the failure messages; a log that cannot be opened gives a
    // placeholder, not an error.
    std::string Log() const {
        QFile file(ErrorLog());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(no log)");
    }

private:
    // Returns false so that Start() can record the reason and leave in one statement.
    static bool Fail(std::string& problem, const std::string& text) {
        problem = text;
        return false;
    }
    // The socket is set in the child's environment alone, because Start() already calls this
    // before the test changes its own. Only standard output is returned.
    QString Lpstat(const QStringList& args) {
        QProcess lpstat;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", Socket());
        lpstat.setProcessEnvironment(env);
        lpstat.start(FindProgram("lpstat"), args);
        lpstat.waitForFinished(30000);
        return QString::fromLocal8Bit(lpstat.readAllStandardOutput());
    }

    QString Cupsd;
    // Removed with all its contents when the object goes. It is declared before Scheduler and so
    // destroyed after it: the directory outlasts the process that writes there.
    QTemporaryDir Dir{QDir::tempPath() + "/zestory-cups-XXXXXX"};
    QProcess Scheduler;
};

// Sets (or with nullptr removes) an environment variable for as long as it lives.
class ScopedEnv {
public:
    // The old state is saved in the initialisers, before the body changes it. The value is read
    // only here, but the name is kept as a pointer and must outlive the object, as a literal does.
    ScopedEnv(const char* name, const QByteArray* value)
        : Name(name), Had(qEnvironmentVariableIsSet(name)), Old(qgetenv(name)) {
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    ~ScopedEnv() {
        if (Had) qputenv(Name, Old);
        else qunsetenv(Name);
    }

private:
    const char* Name;
    // Tells a variable that was unset from one set to nothing; qgetenv returns an empty array for
    // both.
    bool Had;
    QByteArray Old;
};

// The top left corner of a word in points, measured from the top left corner of the paper.
struct PdfWord {
    double X;
    double Y;
    QString Text;
};

struct PdfText {
    QString Title;
    int Pages = 0;
    std::vector<PdfWord> Words;
    // Whole words, case and punctuation included: "Butter," needs its comma, and "Leek" finds the
    // title rather than "leeks". The pointer is into Words and holds only as long as this object.
    const PdfWord* Find(const QString& text) const {
        for (const PdfWord& w : Words)
            if (w.Text == text) return &w;
        return nullptr;
    }
};

// If pdftotext fails, the result has no pages and no words, and the test's checks on them fail.
PdfText ReadPdf(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(FindProgram("pdftotext"), {"-bbox", path, "-"});
    pdftotext.waitForFinished(60000);
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    PdfText out;
    const QRegularExpression title("<title>(.*)</title>");
    if (auto m = title.match(html); m.hasMatch()) out.Title = m.captured(1);
    out.Pages = static_cast<int>(html.count("<page "));
    // The custom delimiter is needed because the pattern itself contains a bracket followed by a
    // quote, which would end a plain raw string.
    const QRegularExpression word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.Words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

// The four ingredients each end with a line end, and the first paragraph of directions is long
// enough to wrap. The places expected below count on both, so a change of text here means a change
// there.
const SeedRecipe kRecipe{
    "Leek and Potato Soup", "Butter, 30 g\r\n4 leeks\r\n3 potatoes\r\n1 l stock\r\n",
    "Melt the butter in a large pan, add the sliced leeks and the diced potatoes and let them sweat for ten "
    "minutes without browning. Pour in the stock, bring it to the boil and simmer for twenty minutes, then blend "
    "until smooth and season to taste.\r\nServe hot with crusty bread.\r\n"};

class PrintSpoolerTest : public MainWindowTest {};

TEST_F(PrintSpoolerTest, RecipeComesOutOfTheQueueWhereTheLayoutPutsIt) {
    const QString cupsd = FindProgram("cupsd");
    if (cupsd.isEmpty()) GTEST_SKIP() << "cupsd is not installed (Debian package cups): no spooler to print on";
    if (FindProgram("lpstat").isEmpty() || FindProgram("pdftotext").isEmpty())
        GTEST_SKIP() << "lpstat or pdftotext is not installed (Debian packages cups-client, poppler-utils)";

    PrivateCups cups(cupsd);
    std::string problem;
    ASSERT_TRUE(cups.Start(problem)) << problem;
    // The program finds the private scheduler as its system's; nothing else may choose another queue.
    const QByteArray socket = cups.Socket().toLocal8Bit();
    // These stay in force to the end of the test, because the printer opened later for its metrics
    // must be the same queue. They are undone before the scheduler is stopped, being declared
    // after it.
    ScopedEnv server("CUPS_SERVER", &socket), destination("LPDEST", nullptr), printerName("PRINTER", nullptr);

    Seed({{"Soups", {kRecipe}}});
    Start();
    // The dialog is accepted as it opens, and the script is laid down before the command that
    // brings it up.
    script.ExpectDialog("PRINTRECIPE_D", [](TDialog& d) { TestScript::Click(d, IDOK); })
        .ExpectMessage("Recipe Leek and Potato Soup has been sent to the printer", "Information", MB_ICONINFORMATION);
    Command(IDC_PRINT_RECIPE);
    ASSERT_TRUE(cups.WaitForJobs()) << "the job did not finish: " << cups.Log();
    ASSERT_FALSE(cups.CompletedJobs().trimmed().isEmpty()) << cups.Log();
    ASSERT_TRUE(QFile::exists(cups.Output())) << cups.Log();
    // Names a path at which to keep the PDF for a look by eye. QFile::copy does not overwrite, so
    // an earlier copy is removed first.
    if (const char* keep = std::getenv("ZESTORY_KEEP_PRINTOUT")) {
        QFile::remove(keep);
        QFile::copy(cups.Output(), keep);
    }

    // Where the layout puts each line, in the device's units, from the same printer's metrics.
    auto device = OpenSystemDefaultPrinter();
    ASSERT_NE(device, nullptr);
    auto* printer = dynamic_cast<TQtPrinterDevice*>(device.get());
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->PrinterName(), "zestory-pdf");
    const std::string& title = kRecipe.Title;
    const TTextExtent extent = printer->GetTextExtent(title.data(), static_cast<int>(title.size()));
    const int h = extent.Height;
    const int pageWidth = printer->PageWidth();
    const int ingredientLines = 4;  // each ends with a line end: one empty line follows
    struct Expected {
        const char* word;
        int x;
        int y;
    };
    // An odd title width puts the title one unit further left: a page of 300 and a title of 25
    // give 150 - (12 + 1) = 137. "Melt" stands at 13 line heights, 8 plus four ingredients and the
    // empty line; "Serve" at 17, the first paragraph taking four lines.
    const Expected lines[] = {
        {"Leek", pageWidth / 2 - (extent.Width / 2 + extent.Width % 2), 5 * h},
        {"Butter,", 10, 8 * h},
        {"Melt", 10, 8 * h + (ingredientLines + 1) * h},
        {"Serve", 10, 8 * h + (ingredientLines + 1) * h + 4 * h},
    };
    const double scale = kPointsPerInch / printer->Resolution();
    // The layout counts from the corner of the printable area and the PDF from the corner of the
    // paper, so this offset is added before scaling. At 1200 units to the inch a margin of 600 and
    // an x of 10 give 610 * 0.06 = 36.6 points.
    const QPoint origin = printer->PrintableOrigin();
    EXPECT_GT(origin.x(), 0) << "a printer with margins was meant";

    const PdfText pdf = ReadPdf(cups.Output());
    EXPECT_EQ(pdf.Pages, 1);
    EXPECT_EQ(pdf.Title, "Recipe Printout");
    for (const Expected& e : lines) {
        const PdfWord* word = pdf.Find(e.word);
        ASSERT_NE(word, nullptr) << e.word << " is not on the page";
        EXPECT_NEAR(word->X, (origin.x() + e.x) * scale, kTolerancePoints) << e.word;
        EXPECT_NEAR(word->Y, (origin.y() + e.y) * scale, kTolerancePoints) << e.word;
    }
}

}  // namespace
