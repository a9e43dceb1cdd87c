// Nodes whose connection points changed are read again by the canvas in one
// update for all of them: each update walks every node of the canvas and
// redraws every node view, and a drop that moves a branch to the other side
// of the root turns hundreds of nodes at once.

/** The canvas's request to read nodes again (`useUpdateNodeInternals`). */
export type UpdateInternals = (ids: string[]) => void;

const pending = new Map<UpdateInternals, Set<string>>();

/**
 * Asks `update` to read the node `id` again, together with every node asked
 * for until the current task's microtasks run (all the nodes of one commit):
 * one call of `update` with each id once.
 */
export function updateInternalsSoon(update: UpdateInternals, id: string): void {
  let ids = pending.get(update);
  if (!ids) {
    const batch = new Set<string>();
    ids = batch;
    pending.set(update, batch);
    queueMicrotask(() => {
      pending.delete(update);
      update([...batch]);
    });
  }
  ids.add(id);
}
