// Line-by-line access to the data files (floaters, sizing list, hot keys).
//
// Bytes pass unchanged both ways: no translation of line ends or character
// sets. A name without a '/' lies in the Windows directory. At most
// DataFileLimit files are open at once, each with a buffer of
// DataFileBufferSize bytes.
//
// "r" reads an existing file. "w" writes to a temporary file beside the
// target ("<name>.XXXXXX") that replaces it only when CloseDataFile has
// written it out whole and synced it; the replacement keeps the old file's
// permissions (a new file gets 0666 less the umask). Until then, and after
// any failure, the old file stays as it was and the temporary is removed.
#pragma once

struct DataFile;

constexpr int DataFileLimit = 32;
constexpr int DataFileBufferSize = 4096;

// Mode "r" or "w"; none when the file cannot be opened or created, the name
// is a directory, or DataFileLimit files are open already.
DataFile* OpenDataFile(const char* name, const char* mode);
// Reads up to and including the next line feed, or size - 1 bytes, whichever
// comes first, and ends the text with a zero. Returns the buffer, or none with
// the empty text when nothing was left to read.
char* ReadDataLine(char* buffer, int size, DataFile* file);
// Appends the text without its zero. False once any write has failed.
bool WriteDataText(const char* text, DataFile* file);
// Writes out and closes; for "w", true only when the file was replaced.
bool CloseDataFile(DataFile* file);
