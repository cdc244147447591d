#pragma once
// A close of the main window, or Exit, asked while a batch runs: the program ends once the batch has
// ended, and until then the progress window says so in its status line.
#include <string>

// Notes that the program is to end when the batch in hand ends.
void closeAfterBatch();
// Whether a close waits for the batch in hand.
bool closingAfterBatch();
// Forgets the request (the program has ended its windows, or a test starts again).
void forgetCloseAfterBatch();
// The progress window's line for a close that waits: "Vostrandimeko will close when this batch ends."
std::u16string closingAfterBatchNotice();
