// SPDX-License-Identifier: MIT
#pragma once
// The measurements of the benchmark; each adds its rows to the table.
#include "bench/bench_context.h"
#include "bench/bench_table.h"

void MeasureStartup(const BenchContext& context, BenchTable& table);
void MeasureSelectCategory(const BenchContext& context, BenchTable& table);
void MeasureSearch(const BenchContext& context, BenchTable& table);
void MeasureDelete(const BenchContext& context, BenchTable& table);
void MeasureExport(const BenchContext& context, BenchTable& table);
void MeasureMemory(const BenchContext& context, BenchTable& table);
void MeasureOrder(const BenchContext& context, BenchTable& table);
void MeasureImport(const BenchContext& context, BenchTable& table);
