/*
 * Checks the cache that maps Windows paths in any case to the names on the host without listing a
 * folder again for each lookup. Two things are measured: how many listings were read, and whether
 * the mapped path is still right after changes made through the platform's functions, behind their
 * back, or by several threads. The tests with a HostSentinel replace folders and drives that were
 * already written to by links leading out of the machine, and require that later writes are
 * refused and the folder outside stays unchanged.
 */
#include "platform/posix/PathCache.h"

#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shortcuts.h"
#include "tests/support/HostSentinel.h"
#include "tests/support/TemporaryMachine.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace Platform;

namespace {

class PathCaching : public TemporaryMachine {
protected:
    // A running total, so tests compare two readings of it and not the number itself.
    uint64_t reads() const { return machine_->pathCache().listingReads(); }

    // A last component that matches nothing is no error: it comes back spelled as it was asked
    // for, below the real names of its parents. Tests use this to tell a found file from a missing
    // one. With only Data on disk, C:\DATA\new.txt gives drive_c/Data/new.txt.
    std::string mapped(const std::string& windows) const {
        std::string hostPath;
        EXPECT_EQ(toHost(windows, hostPath), kErrorSuccess) << windows;
        return hostPath;
    }

    // Created exclusively under a partial name and renamed into place, as extraction writes a file.
    static uint32_t createAsExtractionDoes(const std::string& path) {
        File file;
        if (uint32_t error = file.open(path + ".partial", FileOpenOptions::creatingNew()))
            return error;
        if (uint32_t error = file.close())
            return error;
        // The rename refuses a target that exists, in whatever case. The partial file is then
        // deleted, so a refused creation leaves nothing in the folder.
        uint32_t error = renameFile(path + ".partial", path);
        if (error != kErrorSuccess)
            deleteFile(path + ".partial");
        return error;
    }

    // Listing reads for creating `count` files in a new folder and finding each again in another case.
    uint64_t readsForAFlatFolder(const std::string& folder, int count) {
        EXPECT_EQ(createDirectory(folder), kErrorSuccess);
        const uint64_t before = reads();
        for (int i = 0; i < count; ++i) {
            const std::string name = folder + "\\File" + std::to_string(i) + ".dat";
            EXPECT_EQ(File().open(name, FileOpenOptions::creatingNew()), kErrorSuccess) << name;
            // Only a listing can answer for a name in another case on a host that tells cases
            // apart. If a creation made the listing stale, this lookup would read the folder again
            // on each round.
            EXPECT_TRUE(fileExists(folder + "\\FILE" + std::to_string(i) + ".DAT")) << name;
        }
        return reads() - before;
    }
};

TEST_F(PathCaching, CreatingFilesInAFlatFolderReadsItOnceWhateverTheirNumber) {
    const uint64_t start = reads();
    const uint64_t few = readsForAFlatFolder("C:\\Few", 100);
    const uint64_t many = readsForAFlatFolder("C:\\Many", 3000);
    EXPECT_LE(few, 3u);
    // Thirty times as many files may not cost a single read more.
    EXPECT_LE(many, few);
    EXPECT_EQ(createAsExtractionDoes("C:\\Many\\renamed.dat"), kErrorSuccess);
    EXPECT_EQ(mapped("C:\\MANY\\RENAMED.DAT"), host("drive_c/Many/renamed.dat"));
    EXPECT_FALSE(fileExists("C:\\Many\\renamed.dat.partial"));
    EXPECT_LE(reads() - start, few + many + 3);
}

TEST_F(PathCaching, OwnChangesKeepTheListingTrue) {
    ASSERT_EQ(createDirectory("C:\\Data"), kErrorSuccess);
    EXPECT_EQ(mapped("C:\\DATA\\new.txt"), host("drive_c/Data/new.txt"));
    ASSERT_EQ(createAsExtractionDoes("C:\\Data\\New.txt"), kErrorSuccess);
    const uint64_t before = reads();
    EXPECT_EQ(mapped("C:\\data\\NEW.TXT"), host("drive_c/Data/New.txt"));
    ASSERT_EQ(renameFile("C:\\Data\\New.txt", "C:\\Data\\Other.txt"), kErrorSuccess);
    // The old name must be gone from the listing: the answer is new.txt as asked, where a stale
    // entry would give New.txt.
    EXPECT_EQ(mapped("C:\\data\\new.txt"), host("drive_c/Data/new.txt"));
    EXPECT_EQ(mapped("C:\\data\\OTHER.txt"), host("drive_c/Data/Other.txt"));
    ASSERT_EQ(copyFile("C:\\Data\\Other.txt", "C:\\Data\\Copy.txt", true), kErrorSuccess);
    ASSERT_EQ(createDirectory("C:\\Data\\Sub"), kErrorSuccess);
    EXPECT_EQ(mapped("C:\\data\\copy.TXT"), host("drive_c/Data/Copy.txt"));
    EXPECT_EQ(mapped("C:\\data\\SUB\\x"), host("drive_c/Data/Sub/x"));
    ASSERT_EQ(deleteFile("C:\\Data\\copy.txt"), kErrorSuccess);
    EXPECT_EQ(mapped("C:\\data\\COPY.txt"), host("drive_c/Data/COPY.txt"));
    // Looking for x lists Sub once. Data itself is not read again, although files in it were
    // created, renamed, copied and deleted since the count was taken.
    EXPECT_EQ(reads(), before + 1); // the new folder Sub
}

TEST_F(PathCaching, ChangesMadeByOthersAreSeen) {
    writeHostFile("drive_c/Data/a.txt", "");
    // This loads the listing while no readme exists. The files are then changed directly on the
    // host, so the cache is not told and has to notice by itself.
    EXPECT_EQ(mapped("C:\\Data\\readme.txt"), host("drive_c/Data/readme.txt"));
    writeHostFile("drive_c/Data/ReadMe.TXT", "");
    EXPECT_EQ(mapped("C:\\Data\\readme.txt"), host("drive_c/Data/ReadMe.TXT"));
    std::filesystem::rename(host("drive_c/Data/ReadMe.TXT"), host("drive_c/Data/Gone.TXT"));
    EXPECT_EQ(mapped("C:\\Data\\readme.txt"), host("drive_c/Data/readme.txt"));
    EXPECT_EQ(mapped("C:\\Data\\GONE.txt"), host("drive_c/Data/Gone.TXT"));
    // A folder replaced by another of the same name in another case.
    std::filesystem::rename(host("drive_c/Data"), host("drive_c/Old"));
    std::filesystem::create_directories(host("drive_c/DATA"));
    // The file a.txt went away with Old, and DATA is empty. Only the folder's name comes from the
    // disk here, and an answer below Data would come from the old listing.
    EXPECT_EQ(mapped("C:\\Data\\a.txt"), host("drive_c/DATA/a.txt"));
}

// A folder that another process replaces by a link that leads out is judged by where it leads now.
TEST_F(PathCaching, AFolderReplacedByALinkOutIsConfinedAnew) {
    HostSentinel sentinel(folder_ + "/sentinel");
    ASSERT_EQ(createDirectory("C:\\Dir"), kErrorSuccess);
    // This write makes the folder known as one inside the machine, which is the knowledge the link
    // must overturn.
    ASSERT_EQ(File().open("C:\\Dir\\a.txt", FileOpenOptions::creatingNew()), kErrorSuccess);
    std::filesystem::rename(host("drive_c/Dir"), host("drive_c/Moved"));
    std::filesystem::create_directory_symlink(sentinel.folder(), host("drive_c/Dir"));
    EXPECT_EQ(File().open("C:\\Dir\\b.txt", FileOpenOptions::creatingNew()), kErrorAccessDenied);
    EXPECT_EQ(deleteFile("C:\\Dir\\victim.txt"), kErrorAccessDenied);
    EXPECT_EQ(sentinel.snapshot(), sentinel.before());
}

// The same replacement made by the process itself, through its own rename and link: the folder proven
// to lie inside the machine is proven again and the writes below the link are refused.
TEST_F(PathCaching, AProvenFolderReplacedByTheProcessWithALinkOutIsConfinedAnew) {
    HostSentinel sentinel(folder_ + "/sentinel");
    ASSERT_EQ(createDirectory("C:\\Dir"), kErrorSuccess);
    ASSERT_EQ(File().open("C:\\Dir\\a.txt", FileOpenOptions::creatingNew()), kErrorSuccess);
    ASSERT_EQ(renameFile("C:\\Dir", "C:\\Moved"), kErrorSuccess);
    // Z: leads to the root of the host, so a host path behind it works as a Windows path to the
    // sentinel's folder.
    ASSERT_EQ(createSymbolicLink("C:\\Dir", "Z:" + sentinel.folder()), kErrorSuccess);
    EXPECT_EQ(File().open("C:\\Dir\\b.txt", FileOpenOptions::creatingNew()), kErrorAccessDenied);
    EXPECT_EQ(deleteFile("C:\\Dir\\victim.txt"), kErrorAccessDenied);
    EXPECT_EQ(createDirectory("C:\\Dir\\Sub"), kErrorAccessDenied);
    EXPECT_EQ(sentinel.snapshot(), sentinel.before());
    // The refusal belongs to the link, not to the folder that once had the name: moved, it is
    // still inside and can be written.
    EXPECT_EQ(File().open("C:\\Moved\\b.txt", FileOpenOptions::creatingNew()), kErrorSuccess);
}

// Proven once, a folder is trusted while its path leads to the same folder: a link that replaces it or any
// folder above it, towards a copy of the same layout outside the machine, is judged anew at the next write.
TEST_F(PathCaching, AProvenFolderWhosePathIsRedirectedOutIsConfinedAnew) {
    const char* const replaced[] = {"Top/Mid/Leaf", "Top/Mid", "Top"};
    for (const char* component : replaced) {
        // The copy outside repeats what lies below the replaced component, so the full path still
        // finds a victim.txt through the link. For "Top/Mid", 7 characters long, below is "/Leaf"
        // and the file is outside-7/Leaf/victim.txt; for the whole path below is empty.
        const std::string below = std::string("Top/Mid/Leaf").substr(std::string(component).size());
        const std::string outside = folder_ + "/outside-" + std::to_string(std::string(component).size());
        std::filesystem::create_directories(outside + below);
        std::ofstream(outside + below + "/victim.txt") << "keep";
        HostSentinel sentinel(outside);
        std::filesystem::remove_all(host("drive_c/Top"));
        writeHostFile("drive_c/Top/Mid/Leaf/victim.txt", "mine");
        // One file is created and one that exists is opened, so both kinds of write have succeeded
        // here before the path is redirected.
        ASSERT_EQ(File().open("C:\\Top\\Mid\\Leaf\\first.txt", FileOpenOptions::creatingNew()), kErrorSuccess);
        ASSERT_EQ(File().open("C:\\Top\\Mid\\Leaf\\victim.txt", FileOpenOptions::writing()), kErrorSuccess);

        std::filesystem::rename(host("drive_c/" + std::string(component)), host("drive_c/Moved"));
        std::filesystem::create_directory_symlink(outside, host("drive_c/" + std::string(component)));
        EXPECT_EQ(File().open("C:\\Top\\Mid\\Leaf\\new.txt", FileOpenOptions::creatingNew()), kErrorAccessDenied)
            << component;
        EXPECT_EQ(File().open("C:\\Top\\Mid\\Leaf\\victim.txt", FileOpenOptions::writing()), kErrorAccessDenied)
            << component;
        EXPECT_EQ(deleteFile("C:\\Top\\Mid\\Leaf\\victim.txt"), kErrorAccessDenied) << component;
        EXPECT_EQ(createDirectory("C:\\Top\\Mid\\Leaf\\Sub"), kErrorAccessDenied) << component;
        EXPECT_EQ(sentinel.snapshot(), sentinel.before()) << component;
        // Removing a symbolic link leaves its target alone. Moved has to go as well, since the
        // next round could not rename a folder onto one that is not empty.
        std::filesystem::remove(host("drive_c/" + std::string(component)));
        std::filesystem::remove_all(host("drive_c/Moved"));
    }
}

// The drive links are read once while their folder stays as it was; a drive linked anew by another
// process leads where its link leads now, and a write through a drive that leads out is refused.
TEST_F(PathCaching, ADriveLinkedAnewLeadsWhereItsLinkLeadsNow) {
    HostSentinel sentinel(folder_ + "/sentinel");
    std::filesystem::create_directory_symlink("../drive_c/Data", host("dosdevices/d:"));
    std::filesystem::create_directories(host("drive_c/Data"));
    std::filesystem::create_directories(host("drive_e"));
    ASSERT_EQ(File().open("D:\\first.txt", FileOpenOptions::creatingNew()), kErrorSuccess);
    EXPECT_EQ(mapped("D:\\first.txt"), host("drive_c/Data/first.txt"));

    std::filesystem::remove(host("dosdevices/d:"));
    std::filesystem::create_directory_symlink(sentinel.folder(), host("dosdevices/d:"));
    // Mapping only tells where a path leads and succeeds even outside the machine. It is the write
    // that is refused.
    EXPECT_EQ(mapped("D:\\victim.txt"), sentinel.folder() + "/victim.txt");
    EXPECT_EQ(File().open("D:\\victim.txt", FileOpenOptions::writing()), kErrorAccessDenied);
    EXPECT_EQ(deleteFile("D:\\victim.txt"), kErrorAccessDenied);
    EXPECT_EQ(sentinel.snapshot(), sentinel.before());

    std::filesystem::remove(host("dosdevices/d:"));
    std::filesystem::create_directory_symlink("../drive_e", host("dosdevices/d:"));
    // drive_e lies below the machine's root, so the drive can be written again: the earlier
    // refusal must not stick to the letter.
    EXPECT_EQ(File().open("D:\\second.txt", FileOpenOptions::creatingNew()), kErrorSuccess);
    EXPECT_TRUE(hostExists("drive_e/second.txt"));
    std::filesystem::remove(host("dosdevices/d:"));
    EXPECT_EQ(File().open("D:\\third.txt", FileOpenOptions::creatingNew()), kErrorPathNotFound);
}

TEST_F(PathCaching, AFolderRenamedByTheProcessIsNoLongerReachedByItsOldName) {
    writeHostFile("drive_c/A/B/f.txt", "");
    EXPECT_EQ(mapped("C:\\a\\b\\F.TXT"), host("drive_c/A/B/f.txt"));
    ASSERT_EQ(renameFile("C:\\A", "C:\\Z"), kErrorSuccess);
    // Renaming A must also drop what is known of the folders below it. Nothing matches now, so the
    // path comes back as asked, a/b/F.TXT, where a stale entry for B would still give A/B/f.txt.
    EXPECT_EQ(mapped("C:\\a\\b\\F.TXT"), host("drive_c/a/b/F.TXT"));
    EXPECT_EQ(mapped("C:\\z\\b\\F.TXT"), host("drive_c/Z/B/f.txt"));
    ASSERT_EQ(removeDirectoryTree("C:\\Z"), kErrorSuccess);
    EXPECT_EQ(mapped("C:\\z\\b\\F.TXT"), host("drive_c/z/b/F.TXT"));
}

TEST_F(PathCaching, ThreadsCreatingFilesInOneFolderSeeEachOthersFiles) {
    ASSERT_EQ(createDirectory("C:\\Shared"), kErrorSuccess);
    constexpr int kThreads = 8;
    constexpr int kFilesEach = 300;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    const uint64_t readsBefore = reads();
    // Each thread gets its own copy of t, as the loop goes on changing it, while failures is
    // shared and therefore atomic.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kFilesEach; ++i) {
                const std::string name = "C:\\Shared\\T" + std::to_string(t) + "-" + std::to_string(i);
                // The second creation uses the same name in another case and must fail, which
                // shows that the thread's own new file is already in the shared listing.
                if (createAsExtractionDoes(name) != kErrorSuccess || !fileExists(name) ||
                    createAsExtractionDoes("C:\\SHARED\\t" + std::to_string(t) + "-" + std::to_string(i)) !=
                        kErrorAlreadyExists)
                    ++failures;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // With 8 threads of 300 files, 2400 creations may cost at most 8 reads, one for each thread.
    EXPECT_LE(reads() - readsBefore, uint64_t(kThreads)) << "the threads' own creations keep the listing true";
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\Shared", "*", entries), kErrorSuccess);
    // An exact count shows that no partial file was left and that no name exists twice in
    // different cases.
    EXPECT_EQ(entries.size(), static_cast<size_t>(kThreads * kFilesEach));
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mapped("C:\\shared\\t" + std::to_string(t) + "-7"), host("drive_c/Shared/T" + std::to_string(t) + "-7"));
    // Once the threads' changes are over, the folder's stamp is settled: a change by another process shows.
    writeHostFile("drive_c/Shared/Outside.TXT", "");
    EXPECT_EQ(mapped("C:\\shared\\outside.txt"), host("drive_c/Shared/Outside.TXT"));
}

} // namespace
