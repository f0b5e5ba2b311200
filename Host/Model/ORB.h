#pragma once

/// The data model: documents of databases, tables, rows and fields, reached through shared handles.
///
/// Handles are cheap to copy, keep their model alive and are shallowly const, like pointers. Using an empty handle,
/// a missing field or a position out of range throws ORBException. Names of databases, tables and fields are looked
/// up ignoring case.
///
/// A model belongs to one thread at a time, with one exception: a thread may read the stored fields of a row whose
/// handle it holds while another thread writes other rows and tables of that model. That covers the text of an
/// expression field, but not its value.

#include "Exceptions.h"
#include "ORBModel.h"
#include "ORBRecord.h"
#include "ORBSchema.h"
#include "ORBScopes.h"
#include "ORBTable.h"
