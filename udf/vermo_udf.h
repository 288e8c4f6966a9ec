#pragma once

// The entry points of Vermo_UDF as the database server calls them: C linkage,
// arguments by reference, CSTRING results from ib_util_malloc that the server
// frees (FREE_IT), blob results written into the output blob passed last.
// A null CSTRING result is SQL NULL. Text is Windows-1250.

#include <ibase.h>

#define VERMO_EXPORT __attribute__((visibility("default")))

extern "C" {

VERMO_EXPORT ISC_LONG Modulo(const ISC_LONG* dividend, const ISC_LONG* divisor);
VERMO_EXPORT char* UpperKvo(const char* text);
VERMO_EXPORT char* LowerKvo(const char* text);
VERMO_EXPORT char* UpperKvo2(const char* text);
VERMO_EXPORT ISC_LONG IsEmptyString(const char* text);
VERMO_EXPORT char* Version();

VERMO_EXPORT char* Num2Text(const double* value, const ISC_LONG* decimals);
VERMO_EXPORT char* NumInWords(const double* value, const ISC_LONG* ignored, const char* language);

VERMO_EXPORT void BlobCat(BLOBCALLBACK a, BLOBCALLBACK b, BLOBCALLBACK out);
VERMO_EXPORT void BlobCatStr(BLOBCALLBACK a, const char* s, BLOBCALLBACK out);
VERMO_EXPORT void BlobUpper(BLOBCALLBACK a, BLOBCALLBACK out);
VERMO_EXPORT ISC_LONG BlobComp(BLOBCALLBACK a, BLOBCALLBACK b);
VERMO_EXPORT ISC_LONG BlobIComp(BLOBCALLBACK a, BLOBCALLBACK b);
VERMO_EXPORT void StrBlob(const char* s, BLOBCALLBACK out);
VERMO_EXPORT void BlobWrap(BLOBCALLBACK a, const ISC_LONG* width, BLOBCALLBACK out);

}  // extern "C"
