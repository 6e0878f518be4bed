// Runs the stand-in company where a default build expects it, until the process is ended.
import { builtInOrigin } from "./addresses";
import { startCompany } from "./company";

const company = await startCompany({
  port: Number(new URL(builtInOrigin).port),
  onMail: ({ email, code }) => console.log(`Mail to ${email}: your sign-in code is ${code}`),
});
console.log(`The stand-in company is listening on ${company.url}`);
