// Runs SQL statements on one DuckDB database inside this one process, for bench/run.sh:
// each line read on stdin is one statement; the answer is a line with the seconds the
// statement took, its result materialized. A line "threads N" sets the threads.
//   node bench/duckdb_statements.mjs MODULES_DIR DATABASE
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';

const [modules, database] = process.argv.slice(2);
const require = createRequire(`${modules}/`);
const { DuckDBInstance, version } = await import(require.resolve('@duckdb/node-api'));

const instance = await DuckDBInstance.create(database);
const connection = await instance.connect();
process.stdout.write(`ready ${version()}\n`);
for await (const line of createInterface({ input: process.stdin })) {
  if (line.trim() === '') continue;
  const threads = line.match(/^threads (\d+)$/);
  const sql = threads ? `SET threads = ${threads[1]}` : line;
  try {
    const start = process.hrtime.bigint();
    await connection.run(sql);
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    process.stdout.write(`${seconds.toFixed(6)}\n`);
  } catch (e) {
    process.stdout.write(`error ${String(e.message).replace(/\n/g, ' ')}\n`);
  }
}
connection.closeSync();
