import './buildProgress.css';

/** The progress of a large map's first build, over the empty pane: its label and a bar. */
export function BuildProgress({ label, fraction }: { label: string; fraction: number }) {
  const percent = Math.round(Math.min(1, Math.max(0, fraction)) * 100);
  return (
    <div className="rf-build-progress" role="progressbar" aria-label={label} aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
      <span className="rf-build-label">{label}</span>
      <span className="rf-build-bar">
        <span className="rf-build-done" style={{ width: `${percent}%` }} />
      </span>
    </div>
  );
}
