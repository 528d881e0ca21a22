// Tag writes of a whole walk in batches: the writes of a batch share one transaction, the
// lock is free between batches, and another station that waits for it gets in after one
// batch at most instead of after the whole walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "frame/procedure.h"
#include "frame/tag_writes.h"
#include "frame/tagging.h"
#include "program_run.h"
#include "records/tag_file.h"
#include "runtime/data/errors.h"
#include "runtime/data/lock_waiters.h"
#include "runtime/data/read_batch.h"
#include "runtime/ui/program.h"
#include "runtime/ui/window.h"
#include "tests/support/station_thread.h"
#include "tests/support/temp_dir.h"

namespace {

// Another station's try for the tag file's lock, without waiting: 0 or the error code.
int otherStationTriesLock() {
    return std::async(std::launch::async,
                      [] {
                          rt::RecordFile& f = records::tagFile();
                          if (f.open() != 0) return -1;
                          const int code = f.lock(0);
                          if (code == 0) f.unlock();
                          f.close();
                          return code;
                      })
        .get();
}

// How many of the contacts 1 to `walk` are tagged.
long contactsTagged(long walk) {
    long tagged = 0;
    for (long p = 1; p <= walk; ++p)
        tagged += GetTag_(TAG::Contacts, p);
    return tagged;
}

class TagBatchTest : public testing::Test {
  protected:
    testsupport::TempDir dir{/*enter=*/true};
    testsupport::ProgramRun run;
};

TEST_F(TagBatchTest, HoldsTheLockWithinABatchAndFreesItBetweenBatches) {
    int duringBatch = -1, afterBatch = -1, afterFinish = -1;
    long commits = 0, count = 0, written = 0;
    run.run([&] {
        OpenTagFile_();
        TagWriteBatch batch;
        SetTag_(TAG::Contacts, 1, "A");
        written = 1;
        duringBatch = otherStationTriesLock();
        // A batch ends after its number of writes, or earlier when its time is up (a slow
        // machine): either way the lock is free once it has ended.
        while (batch.commits() == 0 && written < 2 * kTagBatchWrites)
            SetTag_(TAG::Contacts, ++written, "A");
        afterBatch = otherStationTriesLock();
        for (long p = 1; p <= written / 2; ++p)
            ClrTag_(TAG::Contacts, p);
        batch.finish();
        afterFinish = otherStationTriesLock();
        commits = batch.commits();
        for (long p = 1; p <= written; ++p)
            count += GetTag_(TAG::Contacts, p);
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_EQ(duringBatch, rt::FileError::FileLocked);
    EXPECT_LE(written, kTagBatchWrites);  // no batch runs past its number of writes
    EXPECT_EQ(afterBatch, 0);
    EXPECT_EQ(afterFinish, 0);
    // One commit for the first batch, at least one for the rest.
    EXPECT_GE(commits, 2);
    EXPECT_EQ(count, written - written / 2);
}

TEST_F(TagBatchTest, ASingleTagOutsideABatchIsCommittedAtOnce) {
    int afterTag = -1;
    run.run([&] {
        OpenTagFile_();
        SetTag_(TAG::Contacts, 7, "A");
        afterTag = otherStationTriesLock();
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_EQ(afterTag, 0);
}

TEST_F(TagBatchTest, AnotherStationsTagWaitsForAFewWritesOfABatchAtMost) {
    constexpr long kWalk = 6 * kTagBatchWrites;
    std::atomic<long> written = 0;
    long writtenWhenOtherStarted = 0, writtenWhenOtherDone = 0;
    bool otherTagged = false;
    run.run([&] {
        OpenTagFile_();
        std::promise<void> started;
        std::thread other([&] {
            // A station of its own: its own connection, its single Tag press.
            started.get_future().wait();
            // Its press shows it waits before it counts the walk's writes.
            SingleTagWriteSign pressing;
            writtenWhenOtherStarted = written;
            SetTag_(TAG::Contacts + 1, 1, "OTHER");
            writtenWhenOtherDone = written;
            pressing.drop();
            otherTagged = GetTag_(TAG::Contacts + 1, 1) == 1;
        });
        {
            TagWriteBatch batch;
            for (long p = 1; p <= kWalk; ++p) {
                SetTag_(TAG::Contacts, p, "A");
                ++written;
                if (p == 10) started.set_value();
            }
            batch.finish();
        }
        other.join();
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_TRUE(otherTagged);
    EXPECT_LT(writtenWhenOtherDone, kWalk) << "the other station waited for the whole walk";
    EXPECT_LE(writtenWhenOtherDone - writtenWhenOtherStarted, kTagBatchWrites + 1);
    // The batch sees the waiting station within a few writes, not at its end.
    EXPECT_LE(writtenWhenOtherDone - writtenWhenOtherStarted, 2 * kAwaitedCheckWrites);
}

TEST_F(TagBatchTest, AStationThatWaitsGoesFirstHoweverTheLastBatchEnded) {
    // The walk's batch ends before a turn of the program's other threads, not because it is
    // full; another station's Tag press has begun meanwhile. The walk's next write waits
    // until that station has had the lock, instead of taking it back at once.
    std::atomic<long> written = 0;
    long writtenWhenCommitted = -1, writtenWhenOtherLocked = -1;
    run.run([&] {
        OpenTagFile_();
        std::promise<void> begun, pressed, committed;
        std::thread other([&] {
            // Pressed once the walk's batch has begun.
            begun.get_future().wait();
            SingleTagWriteSign sign;
            pressed.set_value();
            committed.get_future().wait();
            // Between two of its tries for the lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            rt::RecordFile& f = records::tagFile();
            if (f.open() != 0) return;
            if (f.lock(0) == 0) {
                writtenWhenOtherLocked = written;
                sign.drop();
                f.unlock();
            }
            f.close();
        });
        {
            TagWriteBatch batch;
            SetTag_(TAG::Contacts, 1, "A");
            ++written;
            begun.set_value();
            pressed.get_future().wait();
            EndTagBatchBeforeWait();
            writtenWhenCommitted = written;
            committed.set_value();
            for (long p = 2; p <= 20; ++p) {
                SetTag_(TAG::Contacts, p, "A");
                ++written;
            }
            batch.finish();
        }
        other.join();
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_EQ(writtenWhenCommitted, 1);
    EXPECT_EQ(writtenWhenOtherLocked, writtenWhenCommitted);
}

// A walk's turn for the program's other threads, when none of them is ready, costs no durable
// commit: the batch goes on, unless another station waits for the lock.
TEST_F(TagBatchTest, AYieldNoThreadTakesKeepsTheBatchUnlessAStationWaits) {
    long commitsAfterLoneYield = -1, commitsAfterAwaitedYield = -1;
    int lockedAfterLoneYield = -1, lockedAfterAwaitedYield = -1;
    run.run([&] {
        EndWorkBeforeWaits();
        OpenTagFile_();
        {
            TagWriteBatch batch;
            SetTag_(TAG::Contacts, 1, "A");
            rt::yieldEvents();
            commitsAfterLoneYield = batch.commits();
            lockedAfterLoneYield = otherStationTriesLock();
            SetTag_(TAG::Contacts, 2, "A");
            {
                // Another station's press, waiting for the lock: its sign is up meanwhile.
                std::promise<void> signUp, yielded;
                std::thread other([&] {
                    SingleTagWriteSign waiting;
                    signUp.set_value();
                    yielded.get_future().wait();
                });
                signUp.get_future().wait();
                rt::yieldEvents();
                yielded.set_value();
                other.join();
            }
            commitsAfterAwaitedYield = batch.commits();
            lockedAfterAwaitedYield = otherStationTriesLock();
            batch.finish();
        }
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_EQ(commitsAfterLoneYield, 0);
    EXPECT_EQ(lockedAfterLoneYield, rt::FileError::FileLocked);
    EXPECT_EQ(commitsAfterAwaitedYield, 1);
    EXPECT_EQ(lockedAfterAwaitedYield, 0);
}

// While another station keeps writing tags, each of the walk's batches ends after a few
// writes, so that the other station's next write waits for a short commit; once that station
// has stopped for a while, the batches are full-sized again.
TEST_F(TagBatchTest, BatchesStayShortWhileAnotherStationWritesAndGrowAgainAfter) {
    std::vector<long> whileShared, afterwards;
    long otherPresses = 0;
    run.run([&] {
        OpenTagFile_();
        std::atomic<int> pressesDone = 0;
        std::atomic<bool> stop = false;
        std::thread other([&] {
            // Another station pressing Tag every 5 ms.
            for (long n = 1; !stop; ++n) {
                SingleTagWriteSign pressing;
                SetTag_(TAG::Contacts + 1, n, "OTHER");
                pressing.drop();
                ++pressesDone;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        {
            TagWriteBatch batch;
            long position = 0, sinceCommit = 0, commits = 0;
            // One write of the walk; at each commit, the batch's writes go to `gaps`.
            auto write = [&](std::vector<long>* gaps) {
                SetTag_(TAG::Contacts, ++position, "A");
                ++sinceCommit;
                if (batch.commits() == commits) return;
                commits = batch.commits();
                if (gaps) gaps->push_back(sinceCommit);
                sinceCommit = 0;
            };
            // The walk has met the other station once its second press is done.
            while (pressesDone < 2 && position < 200 * kTagBatchWrites)
                write(nullptr);
            while (pressesDone < 20 && position < 200 * kTagBatchWrites)
                write(&whileShared);
            stop = true;
            other.join();
            otherPresses = pressesDone;
            std::this_thread::sleep_for(std::chrono::milliseconds(kSharingMs + 100));
            for (int i = 0; i < 3 * kTagBatchWrites; ++i)
                write(&afterwards);
            batch.finish();
        }
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    ASSERT_GE(otherPresses, 20) << "the other station did not get its turns";
    ASSERT_FALSE(whileShared.empty());
    EXPECT_LE(*std::max_element(whileShared.begin(), whileShared.end()), kSharedBatchWrites);
    ASSERT_FALSE(afterwards.empty());
    EXPECT_GT(*std::max_element(afterwards.begin(), afterwards.end()), kSharedBatchWrites);
}

// A long walk that no station waits for commits ever longer batches (each commit of a walk
// in list order writes a page of the pointer key for about every write): its first batch is
// the smallest, the later ones hold several times as many writes.
TEST_F(TagBatchTest, ALoneWalksBatchesGrowLongerAfterTheFirst) {
    constexpr long kWalk = 15 * kTagBatchWrites;  // batches of 1, 2, 4 and 8 thousand
    std::vector<long> batches;
    long tagged = 0;
    run.run([&] {
        OpenTagFile_();
        {
            TagWriteBatch batch;
            long sinceCommit = 0, commits = 0;
            for (long p = 1; p <= kWalk; ++p) {
                SetTag_(TAG::Contacts, p, "A");
                ++sinceCommit;
                if (batch.commits() == commits) continue;
                commits = batch.commits();
                batches.push_back(sinceCommit);
                sinceCommit = 0;
            }
            batch.finish();
        }
        tagged = contactsTagged(kWalk);
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_EQ(tagged, kWalk);
    ASSERT_GE(batches.size(), 2u);
    EXPECT_LE(batches.front(), kTagBatchWrites);
    // Whether a batch ends at its number of writes or at its time, the next one has twice
    // of both.
    EXPECT_GE(*std::max_element(batches.begin(), batches.end()), 4 * batches.front());
}

// A station frozen while it waits for the lock (its sign stays up, it never takes the lock)
// holds a walk back once, for the walk's patience, not at every few writes; a station that
// presses Tag meanwhile still gets its turn within a batch or so.
TEST_F(TagBatchTest, AStationFrozenWhileItWaitsHoldsTheWalkBackOnceAndOthersStillGetIn) {
    constexpr long kWalk = 2 * kTagBatchWrites;
    auto secondsSince = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double walkSeconds = 0, pressSeconds = 0;
    long tagged = 0;
    bool otherTagged = false;
    // The walk's position when it first sees the other station's press done; 0: not before
    // the walk ended.
    std::atomic<bool> pressDone{false};
    long walkAtPress = 0;
    run.run([&] {
        OpenTagFile_();
        std::promise<void> signUp, thaw;
        std::thread frozen([&] {
            rt::LockWaitSign sign(records::tagFile());
            signUp.set_value();
            thaw.get_future().wait();
        });
        signUp.get_future().wait();
        const auto start = std::chrono::steady_clock::now();
        std::promise<void> walking;
        std::thread other([&] {
            walking.get_future().wait();
            SingleTagWriteSign pressing;
            const auto pressed = std::chrono::steady_clock::now();
            SetTag_(TAG::Contacts + 1, 1, "OTHER");
            pressSeconds = secondsSince(pressed);
            pressDone = true;
            pressing.drop();
            otherTagged = GetTag_(TAG::Contacts + 1, 1) == 1;
        });
        {
            TagWriteBatch batch;
            for (long p = 1; p <= kWalk; ++p) {
                SetTag_(TAG::Contacts, p, "A");
                if (p == kTagBatchWrites / 2) walking.set_value();
                if (walkAtPress == 0 && pressDone) walkAtPress = p;
            }
            batch.finish();
        }
        walkSeconds = secondsSince(start);
        other.join();
        thaw.set_value();
        frozen.join();
        tagged = contactsTagged(kWalk);
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_EQ(tagged, kWalk);
    EXPECT_TRUE(otherTagged);
    // One wait of a second for the frozen station, not one at every check of the walk.
    EXPECT_LT(walkSeconds, 4.0);
    // The press got in between the walk's batches, not after the whole walk.
    EXPECT_GT(walkAtPress, kTagBatchWrites / 2) << "the press waited for the whole walk";
    EXPECT_LT(pressSeconds, 1.0);
}

TEST_F(TagBatchTest, AClickIsPostedAtOnceWhileABatchsCommitWaitsForAnotherStationsReader) {
    // The batch is committed as the window waits for its next event; another station's read
    // holds that commit up. The window thread posts a click meanwhile: the post returns at
    // once, not when the commit is done.
    std::atomic<bool> accepting = false;
    double postSeconds = -1;
    bool postedWhileReaderHeld = false;
    int accepted = 0;
    long tagged = 0;
    run.run([&] {
        EndWorkBeforeWaits();
        OpenTagFile_();
        SetTag_(TAG::Contacts, 1, "A");
        testsupport::StationThread reader([](testsupport::StationThread& station) {
            rt::RecordFile& f = records::tagFile();
            ASSERT_EQ(f.open(), 0);
            {
                rt::ReadBatch batch(f);
                ASSERT_EQ(f.set(), 0);
                ASSERT_EQ(f.next(), 0);
                ASSERT_TRUE(batch.active());
                station.ready();
                station.waitForRelease();
            }
            f.close();
        });
        ASSERT_TRUE(reader.waitReady());
        rt::WindowStructure s;
        s.title = "Walk";
        s.at = {0, 0, 100, 40};
        rt::ControlStructure ok;
        ok.number = 1;
        ok.kind = rt::ControlKind::Button;
        ok.text = "OK";
        ok.at = {10, 10, 40, 14};
        s.controls.push_back(ok);
        rt::Window w(s);
        w.open();
        std::jthread windowThread([&] {
            while (!accepting)
                std::this_thread::yield();
            // Well inside the commit's wait for the reader (five seconds).
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const auto start = std::chrono::steady_clock::now();
            rt::Input press;
            press.kind = rt::Input::Kind::Press;
            press.control = 1;
            w.postInput(press);
            postSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            postedWhileReaderHeld = true;
            reader.release();
        });
        {
            TagWriteBatch batch;
            SetTag_(TAG::Contacts, 2, "A");
            accepting = true;
            while (w.accept())
                if ((accepted = w.accepted()) != 0) break;
            batch.finish();
        }
        windowThread.join();
        reader.join();
        w.close();
        tagged = GetTag_(TAG::Contacts, 1) + GetTag_(TAG::Contacts, 2);
        CloseTagFile_();
    });
    EXPECT_FALSE(run.halted) << run.haltMessage;
    EXPECT_TRUE(postedWhileReaderHeld);
    EXPECT_GE(postSeconds, 0.0);
    EXPECT_LT(postSeconds, 1.0);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(tagged, 2);
}

}  // namespace
