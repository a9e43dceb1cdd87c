// Benchmark (figures printed, nothing asserted about speed): a generated
// outline of 2,000 nodes shown in the tree widget of the real program
// (WebKitGTK), and topics renamed in it. Run by `npm run bench:tree`.
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pageResult, startBenchApp } from './benchApp';
import { asMapFile } from './mapTimings';
import { describeTreeWidgetTimings, treeWidgetTimingsExpression, type TreeWidgetTimings } from './treeWidgetTimings';

const NODES = 2000;
const EDIT_ROUNDS = 5;
const text = asMapFile(generateOutline(NODES));

it('the real program (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 600_000 });
    const timings = await pageResult<TreeWidgetTimings>(app, treeWidgetTimingsExpression(text, EDIT_ROUNDS));
    console.log(describeTreeWidgetTimings('the real program (WebKitGTK)', NODES, timings));
  } finally {
    await app.close();
  }
});
