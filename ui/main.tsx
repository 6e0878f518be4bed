import "./styles/index.css";
import "./translations/language";
import { createRoot } from "react-dom/client";
import { BrandHeading } from "./components/brand-heading";

const root = document.getElementById("root");
if (!root) throw new Error("The start page has no root element");
createRoot(root).render(<BrandHeading />);
