#include "floaters/floaters.h"

#include "shell/show_error.h"
#include "shell/text_parse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Far longer than any field, so that a field of 254 or 255 characters comes
// with its CR LF in one line and never leaves a piece to be taken for the
// next field.
constexpr int LineBufferSize = 4096;
constexpr int MessageSize = FloaterFileNameSize + 2 * EntryTextSize;

// The length of what ReadDataLine left in the buffer, zero bytes in the
// line included: the buffer is filled with a non-zero byte first, so the
// last zero is the end.
int LineLength(const char* line)
{
    const void* end = memrchr(line, 0, LineBufferSize);
    return end ? int(static_cast<const char*>(end) - line) : 0;
}

bool ReadPiece(DataFile* file, char* line, int* length)
{
    std::memset(line, 1, LineBufferSize);
    if (!ReadDataLine(line, LineBufferSize, file))
        return false;
    *length = LineLength(line);
    return true;
}

// One line of the file; of a line longer than the buffer, the rest is
// skipped. False at the end of the file.
bool ReadFloaterLine(DataFile* file, char* line)
{
    int length = 0;
    if (!ReadPiece(file, line, &length))
        return false;
    if (length < LineBufferSize - 1 || line[length - 1] == '\n')
        return true;
    char rest[LineBufferSize];
    int restLength = 0;
    while (ReadPiece(file, rest, &restLength))
        if (restLength < LineBufferSize - 1 || rest[restLength - 1] == '\n')
            break;
    return true;
}

// A text field: the line up to its first CR or line feed, at most 255
// characters. A line missing at the end of the file gives the empty text.
void ReadFloaterField(DataFile* file, char* field)
{
    char line[LineBufferSize];
    field[0] = 0;
    if (!ReadFloaterLine(file, line))
        return;
    size_t length = std::strcspn(line, "\r\n");
    if (length > EntryTextSize - 1)
        length = EntryTextSize - 1;
    std::memcpy(field, line, length);
    field[length] = 0;
}

bool ReadFloaterNumber(DataFile* file, LONG* value)
{
    char line[LineBufferSize];
    return ReadFloaterLine(file, line) && ParseInt(line, value);
}

bool WriteFloaterNumber(LONG value, DataFile* file)
{
    char line[32];
    std::snprintf(line, sizeof line, "%i\r\n", int(value));
    return WriteDataText(line, file);
}

// A field ends at a CR or line feed that it may hold (a file name can): the
// rest would come back as the next field and shift every field after it.
bool WriteFloaterField(const char* field, DataFile* file)
{
    char line[EntryTextSize + 2];
    size_t length = strnlen(field, EntryTextSize - 1);
    length = std::min(length, std::strcspn(field, "\r\n"));
    std::memcpy(line, field, length);
    std::memcpy(line + length, "\r\n", 3);
    return WriteDataText(line, file);
}

void WriteFloater(const AppEntry* entry, DataFile* file)
{
    WriteFloaterField(entry->Title, file);
    WriteFloaterField(entry->IconFile, file);
    WriteFloaterField(entry->Program, file);
    WriteFloaterField(entry->Arguments, file);
    WriteFloaterField(entry->StartupDir, file);
    WriteFloaterNumber(entry->IconNumber, file);
    WriteFloaterNumber(static_cast<signed char>(entry->ShowCode), file);
    WriteFloaterNumber(entry->IconRect.left, file);
    WriteFloaterNumber(entry->IconRect.top, file);
    WriteFloaterNumber(entry->Immoveable, file);
}

// Set when the file could not be read whole: it holds floaters (or bytes)
// that the table does not, which the next save would throw away.
bool FloaterFileDamaged = false;

// Keeps the damaged file's bytes beside it as "<name>.bad" before the first
// save replaces it, so that nothing the user did not delete is lost for good.
bool KeepDamagedCopy()
{
    char copyName[FloaterFileNameSize + 8];
    std::snprintf(copyName, sizeof copyName, "%s.bad", FloaterFileName);
    std::FILE* from = std::fopen(FloaterFileName, "rb");
    if (!from)
        return true;  // nothing left to keep
    std::FILE* to = std::fopen(copyName, "wb");
    bool ok = to != nullptr;
    char buffer[4096];
    size_t got;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, from)) > 0)
        ok = std::fwrite(buffer, 1, got, to) == got;
    ok = ok && !std::ferror(from);
    std::fclose(from);
    if (to && std::fclose(to) != 0)
        ok = false;
    return ok;
}

bool ReportSaveFailure()
{
    char text[MessageSize];
    std::snprintf(text, sizeof text, "Cannot create the file %s to save the floaters.",
                  FloaterFileName ? FloaterFileName : "");
    ShowError(text);
    return false;
}

} // namespace

bool ReadFloaterCount(DataFile* file, LONG* count)
{
    return ReadFloaterNumber(file, count);
}

bool ReadFloaterRecord(DataFile* file, AppEntry* entry)
{
    ReadFloaterField(file, entry->Title);
    ReadFloaterField(file, entry->IconFile);
    ReadFloaterField(file, entry->Program);
    ReadFloaterField(file, entry->Arguments);
    ReadFloaterField(file, entry->StartupDir);
    LONG showCode = 0;
    if (!ReadFloaterNumber(file, &entry->IconNumber) || !ReadFloaterNumber(file, &showCode) ||
        !ReadFloaterNumber(file, &entry->IconRect.left) || !ReadFloaterNumber(file, &entry->IconRect.top) ||
        !ReadFloaterNumber(file, &entry->Immoveable))
        return false;
    entry->ShowCode = char(showCode & 0xFF);
    // A stored place may be any 32-bit number: the sums wrap, as the number
    // itself did, until the place is clamped onto the screen.
    entry->IconRect.right = LONG(ULONG(entry->IconRect.left) + FloaterWidth);
    entry->IconRect.bottom = LONG(ULONG(entry->IconRect.top) + FloaterHeight);
    return true;
}

bool LoadFloaters()
{
    if (!Floaters || !FloaterFileName)
        return true;
    DataFile* file = OpenDataFile(FloaterFileName, "r");
    if (!file)
        return true;

    char text[MessageSize];
    LONG count = 0;
    if (!ReadFloaterCount(file, &count)) {
        std::snprintf(text, sizeof text,
                      "The floater file \"%s\" is corrupt; the first line does not contain the number of floaters.",
                      FloaterFileName);
        ShowError(text);
        CloseDataFile(file);
        FloaterFileDamaged = true;
        return false;
    }
    if (count > MaxFloaters)
        count = MaxFloaters;
    FloaterCount = 0;
    if (count < 1) {
        CloseDataFile(file);
        return true;
    }

    while (FloaterCount < count) {
        AppEntry* entry = &Floaters[FloaterCount];
        std::memset(entry, 0, sizeof *entry);
        if (!ReadFloaterRecord(file, entry)) {
            std::snprintf(text, sizeof text, "The floater file \"%s\" has a bad entry at floater %i, \"%s\"",
                          FloaterFileName, FloaterCount, entry->Title);
            ShowError(text);
            break;
        }
        if (!CreateFloaterWindows(FloaterCount))
            break;
        ++FloaterCount;
    }
    CloseDataFile(file);
    // The file then holds exactly the floaters that could be read; the
    // rest stays in the copy that the save keeps.
    if (FloaterCount < count) {
        FloaterFileDamaged = true;
        SaveFloaters();
    }
    return true;
}

bool SaveFloaters()
{
    if (!FloaterFileName || !FloaterFileName[0])
        return ReportSaveFailure();
    if (FloaterFileDamaged) {
        if (!KeepDamagedCopy())
            return ReportSaveFailure();
        FloaterFileDamaged = false;
    }
    DataFile* file = OpenDataFile(FloaterFileName, "w");
    if (!file)
        return ReportSaveFailure();
    WriteFloaterNumber(FloaterCount, file);
    for (int i = 0; i < FloaterCount; ++i)
        WriteFloater(&Floaters[i], file);
    // A write that failed keeps the old file; the close says so.
    if (!CloseDataFile(file))
        return ReportSaveFailure();
    return true;
}
