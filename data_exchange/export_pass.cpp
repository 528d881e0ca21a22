/*
 * Writes one export line per record of the job's file as a record pass under a progress window,
 * then reports how it ended. ExportPass reads the file in record order, skipping untagged records
 * when the job says tags are in use. Each batch builds the current record's line from columns
 * resolved once, writes it and reads forward. RunExportPass runs the pass to its end and copies
 * the line count and the outcome into an ExportEnd, which the caller uses to keep, close or drop
 * the export file.
 */
#include "data_exchange/export_pass.h"

#include "data_exchange/csv_file.h"
#include "data_exchange/record_values.h"
#include "frame/progress_window.h"
#include "frame/record_pass.h"
#include "frame/tagging.h"
#include "records/tag_file.h"

namespace {

namespace P = windows::ProgressControl;

class ExportPass : public RecordPass {
  public:
    explicit ExportPass(const ExportJob& job)
        : RecordPass(job.module, {&TagFile, job.file}, sheetOf(job)),
          job_(job),
          columns_(resolveExportFields(job.file->decl(), job.fields)) {}

    long linesWritten() const { return lines_; }
    // Nothing to write is no failure: the file then holds the header line or nothing.
    bool completed() const {
        // Example: a pass cancelled before any record was found counts as completed with 0 lines;
        // one cancelled after a record was found does not.
        return outcome() == Outcome::Complete || (!found_ && outcome() == Outcome::Cancelled);
    }
    bool failed() const {
        return outcome() == Outcome::ReadFailed || outcome() == Outcome::WriteFailed;
    }

  private:
    static PassSheet sheetOf(const ExportJob& job) {
        PassSheet s;
        s.file = job.file;
        s.displayName = job.displayName;
        s.batchSize = 1000;
        s.countBytes = true;
        return s;
    }

    int recordVerdict() override {
        if (!job_.tagsInUse) return VERDICT::Take;
        // Looks up the record's pointer in the tag table; a nonzero tag takes the record.
        return GetTag_(job_.tagTable, static_cast<long>(job_.file->pointer())) != 0 ? VERDICT::Take
                                                                                    : VERDICT::Skip;
    }
    bool isReport() const override { return false; }
    std::string progressTitle() const override { return "Exporting Records"; }
    void firstRecordFound() override { found_ = true; }
    void passEnded() override {}
    void beforeSetUp() override { TakeRequest(); }

    void batch() override {
        while (PASS.BatchCount < PASS.BatchSize) {
            // The batch starts with a record in the buffer, so its line is written before reading
            // forward. A line whose write is abandoned is not counted.
            BuildExportLine(*job_.file, columns_);
            if (!WriteExportLine()) {
                endPass(Outcome::WriteFailed);
                return;
            }
            ++lines_;
            if (readForward() == VERDICT::End) {
                // The read forward may already have set another outcome; only a pass still running
                // is marked complete.
                if (outcome() == Outcome::Running) {
                    window().setProp(P::Percent, PROP::Text, "Process Completed");
                    window().display(P::Percent);
                    endPass(Outcome::Complete);
                }
                return;
            }
        }
    }

    const ExportJob& job_;
    const std::vector<ExportColumn> columns_;
    long lines_ = 0;
    bool found_ = false;
};

}  // namespace

std::vector<ExportColumn> resolveExportFields(const rt::FileDecl& decl,
                                              const std::vector<ExportField>& fields) {
    std::vector<ExportColumn> columns;
    for (const ExportField& f : fields)
        columns.push_back({resolveField(decl, f.name), f.picture});
    return columns;
}

void BuildExportLine(rt::RecordFile& file, const std::vector<ExportColumn>& columns) {
    ClearExportLine();
    for (const ExportColumn& c : columns)
        AppendExportField(recordValue(file, c.ref), c.picture, false);
}

ExportEnd RunExportPass(const ExportJob& job) {
    ExportPass pass(job);
    pass.run();
    ExportEnd end;
    end.lines = pass.linesWritten();
    end.completed = pass.completed();
    end.failed = pass.failed();
    return end;
}
