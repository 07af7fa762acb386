#pragma once

#include "records/Catalogue_Records.h"

// The two global tables, numbered 1..Max_Const by constellation. Zero until the start-up fill.
extern One_Based_Array<ConstStar_Type, Max_Const> Const_Stars;
extern One_Based_Array<ConstLine_Type, Max_Const> Const_Lines;

// A process that starts another program forks first, and a fork makes every page it shares with
// the child copy-on-write: each first write to the tables afterwards (every turn of the view
// writes all of them) would then take a page fault. Qt forks at start-up to launch the session
// bus when there is none. The tables are of no use to a child, which only starts a program, so
// they are kept out of every child. The result does not matter: a table a child inherits works
// just the same.
void Keep_Tables_From_Child_Processes();
