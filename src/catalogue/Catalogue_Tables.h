#pragma once

#include "records/Catalogue_Records.h"

// The two global tables, numbered 1..Max_Const by constellation. Zero until the start-up fill.
extern One_Based_Array<ConstStar_Type, Max_Const> Const_Stars;
extern One_Based_Array<ConstLine_Type, Max_Const> Const_Lines;
