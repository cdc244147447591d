#pragma once
// A close of the main window, or Exit, asked while a batch runs: the program ends once the batch has
// ended, and until then the progress window says so in its status line. The person has left: the batch's
// end shows no summary or message, its failed files go to standard error (and to the log when one is
// kept), and the program's status follows the batch.
#include <string>

// Notes that the program is to end when the batch in hand ends.
void closeAfterBatch();
// Whether a close waits for the batch in hand.
bool closingAfterBatch();
// Forgets the request (the program has ended its windows, or a test starts again). The status of the
// batches the close waited for stays until the next request.
void forgetCloseAfterBatch();
// The progress window's line for a close that waits: "Vostrandimeko will close when this batch ends."
std::u16string closingAfterBatchNotice();

// Notes how a batch ended while a close waited for it.
void noteBatchEndedWhileClosing(bool everyFileConverted);
// The program's status after a close that waited: 1 when a batch it waited for failed a file, refused
// one, left one unconverted or failed whole; 0 when each converted every file, and when none waited.
int statusAfterClosingBatch();
