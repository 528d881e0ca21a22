#include "runtime/qt/print_backend.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "runtime/print/part_files.h"
#include "runtime/print/print_service.h"
#include "runtime/print/run_files.h"
#include "runtime/qt/page_painter.h"
#include "runtime/text/codepage.h"
#include "runtime/text/file_names.h"
#include "runtime/text/printer_names.h"
#include "runtime/text/user_files.h"

namespace rt::qt {
namespace {

constexpr int kUnitsPerInch = 1000;

// A failed write or sync as the user should read it.
std::string writeFailure(int error) {
    if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    return std::strerror(error);
}

// Writes into a file descriptor through a buffer of its own and keeps the error of the first
// write that fails: the PDF engine reports such a failure only as a page it could not start.
class DescriptorOutput : public QIODevice {
  public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}
    // Writes what is buffered; false when any write failed.
    bool finish() {
        if (!failure_) flushBuffer();
        return failure_ == 0;
    }
    int failure() const { return failure_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (failure_) return -1;
        buffer_.append(data, static_cast<qsizetype>(size));
        if (buffer_.size() >= kBufferSize && !flushBuffer()) return -1;
        return size;
    }

  private:
    static constexpr qsizetype kBufferSize = 1 << 16;

    bool flushBuffer() {
        qsizetype done = 0;
        while (done < buffer_.size()) {
            const ssize_t wrote = ::write(fd_, buffer_.constData() + done,
                                          static_cast<std::size_t>(buffer_.size() - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) {
                failure_ = errno;
                setErrorString(QString::fromStdString(writeFailure(failure_)));
                return false;
            }
            done += wrote;
        }
        buffer_.clear();
        return true;
    }

    int fd_;
    int failure_ = 0;
    QByteArray buffer_;
};

QPageSize pageSizeOf(const Page& page) {
    return QPageSize(
        QSizeF(page.width / double(kUnitsPerInch), page.height / double(kUnitsPerInch)),
        QPageSize::Inch);
}

// The PDF engine takes a few hundred kilobytes to compress each page and frees them again.
// When that space is at the top of the heap, the C library would give it back to the system
// after every page and take it back zeroed for the next one. Free space at the top is kept up
// to 32 MB instead (once per program).
void keepFreedMemoryForTheNextPage() {
    static const bool kept = [] {
        mallopt(M_TRIM_THRESHOLD, 32 << 20);
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        return true;
    }();
    (void)kept;
}

// Draws the pages on a device already set up in 1/1000 inch, one page in memory at a time.
// `firstPaper`, when given, receives the first page's paper.
template <typename Device>
bool paintPages(Device& device, PageSource& pages, std::string& error,
                PaperSize* firstPaper = nullptr) {
    keepFreedMemoryForTheNextPage();
    const Page* page = pages.next(error);
    if (!page) return false;
    int width = page->width, height = page->height;
    if (firstPaper) *firstPaper = PaperSize{width, height};
    device.setPageSize(pageSizeOf(*page));
    QPainter painter;
    if (!painter.begin(&device)) {
        error = "cannot start printing";
        return false;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    for (std::size_t printed = 0;;) {
        paintPage(painter, *page);
        if (++printed == pages.count()) break;
        page = pages.next(error);
        if (!page) {
            painter.end();
            return false;
        }
        // The page size is looked up (and set) only where it changes: most reports print
        // every page on one paper.
        if (page->width != width || page->height != height) {
            width = page->width, height = page->height;
            device.setPageSize(pageSizeOf(*page));
        }
        if (!device.newPage()) {
            painter.end();
            error = "cannot start a new page";
            return false;
        }
    }
    if (!painter.end()) {
        error = "printing failed";
        return false;
    }
    return true;
}

// Writes the pages as one PDF document into the open file `fd`. A write that fails is said
// by its own cause (a full disk), whichever step of the PDF engine met it.
bool writePdfInto(int fd, PageSource& pages, std::string& error, PaperSize* firstPaper = nullptr) {
    DescriptorOutput out(fd);
    out.open(QIODevice::WriteOnly);
    bool written = false;
    {
        QPdfWriter writer(&out);
        writer.setResolution(kUnitsPerInch);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("tovik"));
        written = paintPages(writer, pages, error, firstPaper);
    }
    if (!out.finish()) {
        written = false;
        error = writeFailure(out.failure());
    }
    return written;
}

// An unnamed file in the temporary folder, gone once closed.
int unnamedTemporaryFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/tovik-job-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

}  // namespace

bool writePdf(PageSource& pages, const QString& file, std::string& error,
              const std::function<bool(const std::string&)>& beforeInPlace) {
    if (pages.count() == 0) return true;
    ensureApplication();
    // The document is written under a temporary name in the same folder and renamed into
    // place only when complete: a failure or a kill half way leaves an existing file of the
    // name as it was, and never a half-written one under it.
    const std::string target = file.toStdString();
    // The files that killed runs left (part files, page files) go first: only those listed as
    // theirs and still the same files.
    removeFilesOfEndedRuns();
    const std::string shown = shownFileName(target);
    // Only a regular file is replaced: a folder, a pipe or a device of the name is refused.
    if (const std::string_view kind = userFileKind(target); !kind.empty()) {
        error = "cannot write " + shown + ": it is " + std::string(kind);
        return false;
    }
    // Nor one this user may not write, or another program holds: replacing it takes only the
    // right to write the folder, and the file is not the user's to replace.
    if (const int refused = mayReplaceUserFile(target); refused != 0) {
        error = "cannot write " + shown + ": " +
                (refused == EWOULDBLOCK ? "another program holds it" : writeFailure(refused));
        return false;
    }
    std::string temporary;
    const int fd = createPartFile(target, temporary);
    if (fd < 0) {
        error = "cannot write " + shown + ": " + writeFailure(errno);
        return false;
    }
    // The document gets the mode, group and owner of the file it replaces, or the mode the
    // umask leaves. (A link under its name is replaced, not followed: its target's rights are
    // not taken.)
    keepRightsOf(target, fd);
    bool written = writePdfInto(fd, pages, error);
    if (written && ::fsync(fd) != 0) {
        written = false;
        error = writeFailure(errno);
    }
    if (written && beforeInPlace && !beforeInPlace(temporary)) {
        written = false;
        error = "the run could not note the document";
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = std::strerror(errno);
    }
    if (!written) {
        ::unlink(temporary.c_str());  // the named file stays as it was
        error = "cannot write " + shown + ": " + error;
    }
    ::close(fd);
    return written;
}

std::string QtPrintBackend::defaultPrinterName() {
    std::string why;
    std::string name = printerNameOfQueue(defaultPrintQueue(why));
    whyNone_ = name.empty() ? std::optional<std::string>(why) : std::nullopt;
    return name;
}

std::optional<PaperSize> QtPrintBackend::paperOf(const std::string& device) {
    return queuePaper(queueOfPrinterName(device));
}

std::string QtPrintBackend::whyNoPrinter() {
    // The reason of the look-up that found none: a silent service is not asked a second time.
    if (whyNone_) return *whyNone_;
    std::string why;
    defaultPrintQueue(why);
    return why;
}

std::optional<std::vector<std::string>> QtPrintBackend::printerNames(std::string& why) {
    std::optional<std::vector<std::string>> queues = printQueues(why);
    if (queues)
        for (std::string& name : *queues)
            name = printerNameOfQueue(name);
    return queues;
}

bool QtPrintBackend::print(PageSource& pages, const PrintSettings& settings, std::string& error) {
    notice_.clear();
    inDoubt_ = false;
    jobLeft_ = false;
    if (pages.count() == 0) return true;
    if (settings.printToFile)
        return writePdf(pages, QString::fromStdString(givenFilePath(settings.fileName).string()),
                        error, settings.beforeFileInPlace);
    ensureApplication();
    // The job goes to the queue named, or to the default queue when none is: never to another.
    // The queue's own name: never through the records' code page.
    std::string queue = queueOfPrinterName(settings.device);
    if (queue.empty()) {
        queue = defaultPrintQueue(error);
        if (queue.empty()) return false;
    }
    // The pages become one PDF document, which the service takes or refuses as a whole.
    const int fd = unnamedTemporaryFile();
    if (fd < 0) {
        error = "cannot make the print job: " + writeFailure(errno);
        return false;
    }
    PaperSize paper = kLetterPaper;
    if (!writePdfInto(fd, pages, error, &paper)) {
        ::close(fd);
        error = "cannot make the print job: " + error;
        return false;
    }
    std::function<bool(int)> created;
    if (settings.beforeJobComplete)
        created = [&](int jobId) { return settings.beforeJobComplete(queue, jobId); };
    std::function<bool(const std::string&)> named;
    if (settings.beforeJobCreated)
        named = [&](const std::string& jobName) {
            return settings.beforeJobCreated(queue, jobName);
        };
    const PrintServiceAnswer answer = submitPdfJob(queue, fd, "Report", paper, created, named);
    ::close(fd);
    if (!answer.accepted) {
        error = utf8ToCp1252(answer.error);
        inDoubt_ = answer.inDoubt;
        jobLeft_ = answer.jobLeft;
        return false;
    }
    notice_ = utf8ToCp1252(answer.notice);
    return true;
}

void installPrintBackend() {
    printer().setBackend(std::make_shared<QtPrintBackend>());
}

}  // namespace rt::qt
