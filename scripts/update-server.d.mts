export interface Certificates {
  ca: string;
  cert: string;
  key: string;
}
export function makeCertificates(dir: string, name?: string): Certificates;
export interface UpdateServer {
  port: number;
  url(path: string): string;
  close(): Promise<void>;
}
export function startUpdateServer(options: { root: string; certs: string; caName?: string }): Promise<UpdateServer>;
