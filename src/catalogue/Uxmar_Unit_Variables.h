#pragma once

// The star catalogue: record types, the two tables, the constellation numbering, and the
// start-up fill with its release at program end.

#include "Catalogue_Tables.h"
#include "Constellation_Table.h"
#include "records/Catalogue_Records.h"

// Fills both tables from the built-in content, derives every position, then sets the swing
// counter to 0. Runs once, before the application object exists.
void Fill_Catalogue();

// Releases the catalogue's strings and the caption text. Runs once, after the message loop.
void Free_Globals();

// The two halves of Fill_Catalogue, for callers that put their own rows into the tables.
void Fill_Stored_Values();
void Derive_Positions();
