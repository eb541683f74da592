// SPDX-License-Identifier: GPL-3.0-or-later
/* Placefind: street addresses for coordinates, from a local SQLite database.
 * The library exports these five functions, in this order, and nothing else.
 * Text crosses this interface as null-terminated UTF-16. Any thread may call:
 * the calls share one connection and take it in turn, so a connect or
 * disconnect on one thread changes what the others see. The answer belongs to
 * the calling thread and stays valid until that thread's next GetAddrFromCoord. */
#ifndef PLACEFIND_H
#define PLACEFIND_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* 1 when the database at path was opened, else 0. A missing path or a folder
 * leaves the library disconnected; a file SQLite cannot open as a database
 * leaves the previous connection as it was. */
unsigned char SetDBConnect(const char16_t* path);
/* The same for "Address_DB/BRENMAR_ADDR.db" in the folder of the library. */
unsigned char SetDBConnectA(void);
void SetDBDisConnect(void);
/* 1 while the last connect succeeded. */
unsigned char GetDBConnectStatus(void);
/* The address nearest to the position; empty text when none, never null.
 * shortForm non-zero asks for the short form ("… 付近", in the vicinity). */
const char16_t* GetAddrFromCoord(float latitude, float longitude, int shortForm);

#ifdef __cplusplus
}
#endif

#endif
