#!/usr/bin/python3
"""Prints what Debian's python3-xlrd reads from a workbook, as JSON:

    dump_xls.py <file.xls>
    {"sheets": ["Sheet1"], "cells": [[["text", "Вид"], ["number", 18.0], ["empty", ""]], ...]}

One list a row of the first sheet, one [kind, value] a cell. A missing
xlrd is a failure, not a skip."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from readers import import_xlrd  # noqa: E402

xlrd = import_xlrd("dump_xls.py")
KINDS = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_BLANK: "empty", xlrd.XL_CELL_TEXT: "text",
         xlrd.XL_CELL_NUMBER: "number"}

book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
cells = [[[KINDS.get(cell.ctype, "other %d" % cell.ctype), cell.value] for cell in sheet.row(r)]
         for r in range(sheet.nrows)]
json.dump({"sheets": book.sheet_names(), "cells": cells}, sys.stdout, ensure_ascii=False)
